#pragma once
#include "engine/Engine.h"

namespace game {

// Carries the quit menu and the sound switch; no behaviour (the scene binds the cancel button).
class ClickCancelButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> quitGameMenu;
    engine::Ref<engine::GameObject> audioStop;

    static void describe(engine::Fields<ClickCancelButton>& f) {
        f.field("quitGameMenu", &ClickCancelButton::quitGameMenu)
            .field("audioStop", &ClickCancelButton::audioStop);
    }
};

}  // namespace game
