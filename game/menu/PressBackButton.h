#pragma once
#include "engine/Engine.h"

namespace game {

// The device back key (Escape): freezes the game, silences it and asks whether to quit.
class PressBackButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> quitGameMenu;
    engine::Ref<engine::GameObject> audioStop;  // carries StopAllSound
    engine::Ref<engine::GameObject> optionsMenu;

    void update() override;

    static void describe(engine::Fields<PressBackButton>& f) {
        f.field("quitGameMenu", &PressBackButton::quitGameMenu)
            .field("audioStop", &PressBackButton::audioStop)
            .field("optionsMenu", &PressBackButton::optionsMenu);
    }
};

}  // namespace game
