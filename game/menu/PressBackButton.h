#pragma once
#include "engine/Engine.h"

namespace game {

// The back key (Escape). On a phone it is the device back key: it freezes the game, silences it
// and asks whether to quit, wherever the player is. Stay gives back exactly what the key took:
// the time scale, the sound and the options menu as they were, so a sequence that holds the
// controls, or a menu that froze the game, still does after.
//
// On a desktop Escape does what a computer player expects: in a level it pauses (the options
// menu, through `pauseButton`) and, on a page, goes back one page (the page's back button); only
// on `mainMenu` does it ask to quit. P pauses a level too, and resumes it from the pause menu,
// unless the player has bound P to an action. While a key row of the settings waits for a key,
// Escape only cancels that wait.
class PressBackButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> quitGameMenu;
    engine::Ref<engine::GameObject> audioStop;  // carries StopAllSound
    engine::Ref<engine::GameObject> optionsMenu;
    // Desktop only: the level's options button (clickOptionButtonIG), and the menu page on
    // which Escape asks to quit.
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> mainMenu;

    void update() override;
    // Stay, on the quit menu.
    void stay();
    // The back key's question, asked from a button (the pause menu's Quit).
    void askToQuit();

    static void describe(engine::Fields<PressBackButton>& f) {
        f.field("quitGameMenu", &PressBackButton::quitGameMenu)
            .field("audioStop", &PressBackButton::audioStop)
            .field("optionsMenu", &PressBackButton::optionsMenu)
            .field("pauseButton", &PressBackButton::pauseButton)
            .field("mainMenu", &PressBackButton::mainMenu)
            .op("stay", &PressBackButton::stay)
            .op("askToQuit", &PressBackButton::askToQuit);
    }

  private:
    struct Taken {
        float timeScale = 1;
        bool soundPaused = false;
        bool optionsShown = false;
    };
    void desktopBack(bool pauseKey);
    bool asking_ = false;  // the quit menu is up, and taken_ holds what it took
    Taken taken_;
};

}  // namespace game
