#pragma once
#include "engine/Engine.h"

namespace game {

// The privacy button of the main menu panel: asks the consent question again.
class clickPrivacyOption : public engine::Component {
  public:
    engine::Ref<engine::GameObject> ljudHolder;
    engine::Ref<engine::GameObject> GDPRmenu;
    engine::Ref<engine::GameObject> menuButtons;

    void openGDPRMenu();

    static void describe(engine::Fields<clickPrivacyOption>& f) {
        f.field("ljudHolder", &clickPrivacyOption::ljudHolder)
            .field("GDPRmenu", &clickPrivacyOption::GDPRmenu)
            .field("menuButtons", &clickPrivacyOption::menuButtons)
            .op("openGDPRMenu", &clickPrivacyOption::openGDPRMenu);
    }
};

}  // namespace game
