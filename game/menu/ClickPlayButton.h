/*
 * Declares the handler that leads from the main panel to the levels menu. The balance and lock
 * state are read from the preferences at each click, so the menu picks up changes made since it
 * was last opened.
 */
#pragma once
#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace game {

// Play on the main menu panel: opens the levels menu with the balance and the lock labels.
class ClickPlayButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> LevelsMenu;
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::GameObject> ljudHolder;
    // Receives the balance as text through writeBalance, which skips an unset label.
    engine::Ref<engine::Text> stcPoints;
    // Active while the stored lv2Unlocked value is not 1; Level3ButtonText follows lv3Unlocked in
    // the same way.
    engine::Ref<engine::GameObject> Level2ButtonText;
    engine::Ref<engine::GameObject> Level3ButtonText;

    void clickPlayButton();

    static void describe(engine::Fields<ClickPlayButton>& f) {
        f.field("LevelsMenu", &ClickPlayButton::LevelsMenu)
            .field("Menu", &ClickPlayButton::Menu)
            .field("ljudHolder", &ClickPlayButton::ljudHolder)
            .field("stcPoints", &ClickPlayButton::stcPoints)
            .field("Level2ButtonText", &ClickPlayButton::Level2ButtonText)
            .field("Level3ButtonText", &ClickPlayButton::Level3ButtonText)
            .op("clickPlayButton", &ClickPlayButton::clickPlayButton);
    }
};

}  // namespace game
