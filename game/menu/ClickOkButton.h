/*
 * Holds six object references and lists them for the engine; no method here shows, hides or reads
 * them.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// Carries the help menu's buttons; no behaviour.
class ClickOkButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> helpMenu;
    engine::Ref<engine::GameObject> quitButton;
    engine::Ref<engine::GameObject> playButton;
    engine::Ref<engine::GameObject> helpButton;
    engine::Ref<engine::GameObject> ljudHolder;
    engine::Ref<engine::GameObject> stcPointButton;

    // The strings equal the member names but do not follow a rename, so a renamed member keeps its
    // registered name until its string is edited too.
    static void describe(engine::Fields<ClickOkButton>& f) {
        f.field("helpMenu", &ClickOkButton::helpMenu)
            .field("quitButton", &ClickOkButton::quitButton)
            .field("playButton", &ClickOkButton::playButton)
            .field("helpButton", &ClickOkButton::helpButton)
            .field("ljudHolder", &ClickOkButton::ljudHolder)
            .field("stcPointButton", &ClickOkButton::stcPointButton);
    }
};

}  // namespace game
