#pragma once
#include "engine/Engine.h"

namespace game {

// OK on the points menu: back to the main menu panel.
class CloseStcPointMenu : public engine::Component {
  public:
    engine::Ref<engine::GameObject> stcPointMenu;
    engine::Ref<engine::GameObject> menuButtons;
    engine::Ref<engine::GameObject> ljudHolder;

    void closeSTC_Menu();

    static void describe(engine::Fields<CloseStcPointMenu>& f) {
        f.field("stcPointMenu", &CloseStcPointMenu::stcPointMenu)
            .field("menuButtons", &CloseStcPointMenu::menuButtons)
            .field("ljudHolder", &CloseStcPointMenu::ljudHolder)
            .op("closeSTC_Menu", &CloseStcPointMenu::closeSTC_Menu);
    }
};

}  // namespace game
