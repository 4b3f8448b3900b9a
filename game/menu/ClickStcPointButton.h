#pragma once
#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace game {

// The points button of the main menu panel: opens the points menu with the balance.
class ClickStcPointButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> stcPointMenu;
    engine::Ref<engine::GameObject> MenuButtons;
    engine::Ref<engine::Text> stcPoints;
    engine::Ref<engine::GameObject> ljudHolder;

    void openSTC_Menu();

    static void describe(engine::Fields<ClickStcPointButton>& f) {
        f.field("stcPointMenu", &ClickStcPointButton::stcPointMenu)
            .field("MenuButtons", &ClickStcPointButton::MenuButtons)
            .field("stcPoints", &ClickStcPointButton::stcPoints)
            .field("ljudHolder", &ClickStcPointButton::ljudHolder)
            .op("openSTC_Menu", &ClickStcPointButton::openSTC_Menu);
    }
};

}  // namespace game
