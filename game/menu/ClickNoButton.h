/*
 * Declares the handler that dismisses an unlock offer, with the buttons and panels it restores. It
 * works as the counterpart of LockedLevelButton::click, which shows an offer and switches the same
 * four kinds of button off.
 */
#pragma once
#include "engine/Engine.h"
#include "engine/ui/Button.h"

namespace game {

// No on either unlock offer: both offers close and nothing is stored.
class ClickNoButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> ljudHolder;
    // Each button may be unset, since setInteractable skips empty references.
    engine::Ref<engine::Button> level1Button;
    engine::Ref<engine::Button> level2Button;
    engine::Ref<engine::Button> level3Button;
    engine::Ref<engine::Button> backButton;
    // The handler hides both offers without asking which one is open; hiding the other changes
    // nothing the player sees.
    engine::Ref<engine::GameObject> UnlockThisLevel2Menu;
    engine::Ref<engine::GameObject> UnlockThisLevel3Menu;

    void clickNoButton();

    static void describe(engine::Fields<ClickNoButton>& f) {
        f.field("ljudHolder", &ClickNoButton::ljudHolder)
            .field("level1Button", &ClickNoButton::level1Button)
            .field("level2Button", &ClickNoButton::level2Button)
            .field("level3Button", &ClickNoButton::level3Button)
            .field("backButton", &ClickNoButton::backButton)
            .field("UnlockThisLevel2Menu", &ClickNoButton::UnlockThisLevel2Menu)
            .field("UnlockThisLevel3Menu", &ClickNoButton::UnlockThisLevel3Menu)
            .op("clickNoButton", &ClickNoButton::clickNoButton);
    }
};

}  // namespace game
