/*
 * Declares the handler that dismisses the notice LockedLevelButton::click shows when the balance
 * is below kUnlockThreshold. That click also switches the levels menu's buttons off, so closing
 * the notice has to switch them on again.
 */
#pragma once
#include "engine/Engine.h"
#include "engine/ui/Button.h"

namespace game {

// OK on the not-enough notice.
class CloseYouDoNotHaveEnoughPointsMenu : public engine::Component {
  public:
    // Passed by address to setInteractable, which skips the references that are unset.
    engine::Ref<engine::Button> level1Button;
    engine::Ref<engine::Button> level2Button;
    engine::Ref<engine::Button> level3Button;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::GameObject> Menu;  // the notice
    engine::Ref<engine::GameObject> ljudHolder;

    void closeNotEnoughPointsSign();

    static void describe(engine::Fields<CloseYouDoNotHaveEnoughPointsMenu>& f) {
        using C = CloseYouDoNotHaveEnoughPointsMenu;
        f.field("level1Button", &C::level1Button)
            .field("level2Button", &C::level2Button)
            .field("level3Button", &C::level3Button)
            .field("backButton", &C::backButton)
            .field("Menu", &C::Menu)
            .field("ljudHolder", &C::ljudHolder)
            .op("closeNotEnoughPointsSign", &C::closeNotEnoughPointsSign);
    }
};

}  // namespace game
