#pragma once
#include "engine/Engine.h"

namespace game {

// Opens and closes the help menu from the main menu panel.
class ClickHelpButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> helpMenu;
    engine::Ref<engine::GameObject> MenuButtons;  // the main menu panel
    engine::Ref<engine::GameObject> ljudHolder;

    void openHelpMenu();
    void closeHelpMenu();

    static void describe(engine::Fields<ClickHelpButton>& f) {
        f.field("helpMenu", &ClickHelpButton::helpMenu)
            .field("MenuButtons", &ClickHelpButton::MenuButtons)
            .field("ljudHolder", &ClickHelpButton::ljudHolder)
            .op("openHelpMenu", &ClickHelpButton::openHelpMenu)
            .op("closeHelpMenu", &ClickHelpButton::closeHelpMenu);
    }
};

}  // namespace game
