#pragma once
#include "engine/Engine.h"

namespace game {

// The device back key (Escape): freezes the game, silences it and asks whether to quit. Stay
// gives back exactly what the key took: the time scale, the sound and the options menu as they
// were, so a sequence that holds the controls, or a menu that froze the game, still does after.
class PressBackButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> quitGameMenu;
    engine::Ref<engine::GameObject> audioStop;  // carries StopAllSound
    engine::Ref<engine::GameObject> optionsMenu;

    void update() override;
    // Stay, on the quit menu.
    void stay();

    static void describe(engine::Fields<PressBackButton>& f) {
        f.field("quitGameMenu", &PressBackButton::quitGameMenu)
            .field("audioStop", &PressBackButton::audioStop)
            .field("optionsMenu", &PressBackButton::optionsMenu)
            .op("stay", &PressBackButton::stay);
    }

  private:
    struct Taken {
        float timeScale = 1;
        bool soundPaused = false;
        bool optionsShown = false;
    };
    bool asking_ = false;  // the quit menu is up, and taken_ holds what it took
    Taken taken_;
};

}  // namespace game
