#pragma once
#include <vector>

#include "engine/Engine.h"

namespace game {

// What the lose screen's buttons do once it shows them: a tap on "main menu" leaves for the
// menu (with the interstitial, as the death would), on "options" opens the level's options
// menu over the screen, on "quit" asks whether to quit. The buttons are objects in front of the
// camera; a button answers only while its collision shape is on (the lose screen switches the
// shapes on with the buttons), and only a tap that reaches no dialog of the HUD.
// `labels` holds one text per button, named "MainMenu", "Options" and "Quit", kept over its
// button on the screen while the button shows.
class LoseMenuButtons : public engine::Component {
  public:
    engine::Ref<engine::GameObject> btnMainMenu;
    engine::Ref<engine::GameObject> btnOptions;
    engine::Ref<engine::GameObject> btnQuit;
    engine::Ref<engine::GameObject> labels;
    engine::Ref<engine::GameObject> gameController;  // carries PlayAds
    engine::Ref<engine::GameObject> optionButton;    // carries clickOptionButtonIG
    engine::Ref<engine::GameObject> backKey;         // carries PressBackButton
    // The HUD's parts that the screen stands in front of, hidden when it shows.
    std::vector<engine::Ref<engine::GameObject>> hud;

    static constexpr float kReach = 3.0f;

    void onEnable() override;
    void update() override;
    void lateUpdate() override;
    // The button's action, as a tap on it does.
    void press(engine::GameObject& button);

    static void describe(engine::Fields<LoseMenuButtons>& f) {
        using L = LoseMenuButtons;
        f.field("btnMainMenu", &L::btnMainMenu)
            .field("btnOptions", &L::btnOptions)
            .field("btnQuit", &L::btnQuit)
            .field("labels", &L::labels)
            .field("gameController", &L::gameController)
            .field("optionButton", &L::optionButton)
            .field("backKey", &L::backKey)
            .field("hud", &L::hud);
    }
};

}  // namespace game
