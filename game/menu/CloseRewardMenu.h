/*
 * Declares the handler that reverses what RewardSys::update does to the panels: that one shows the
 * reward menu and hides the two buttons, this one hides the menu and shows them.
 */
#pragma once
#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace game {

// Close on the reward menu: back to the points menu, with the balance refreshed.
class CloseRewardMenu : public engine::Component {
  public:
    // Rewritten on closing because RewardMenuStart may have changed the stored balance when the
    // reward menu turned active.
    engine::Ref<engine::Text> stcPoints;
    engine::Ref<engine::GameObject> rewardMenu;
    engine::Ref<engine::GameObject> stcOkButton;
    engine::Ref<engine::GameObject> videoButton;
    engine::Ref<engine::GameObject> ljudHolder;

    void closeRewardedSign();

    static void describe(engine::Fields<CloseRewardMenu>& f) {
        f.field("stcPoints", &CloseRewardMenu::stcPoints)
            .field("rewardMenu", &CloseRewardMenu::rewardMenu)
            .field("stcOkButton", &CloseRewardMenu::stcOkButton)
            .field("videoButton", &CloseRewardMenu::videoButton)
            .field("ljudHolder", &CloseRewardMenu::ljudHolder)
            .op("closeRewardedSign", &CloseRewardMenu::closeRewardedSign);
    }
};

}  // namespace game
