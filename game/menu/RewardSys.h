#pragma once
#include "engine/Engine.h"

namespace game {

// Shows the reward menu when asked through rewardOnOff (nothing in the game asks).
class RewardSys : public engine::Component {
  public:
    static inline bool rewardOnOff = false;
    engine::Ref<engine::GameObject> rewardMenu;
    engine::Ref<engine::GameObject> stcOkButton;
    engine::Ref<engine::GameObject> videoButton;

    void update() override;

    static void describe(engine::Fields<RewardSys>& f) {
        f.field("rewardMenu", &RewardSys::rewardMenu)
            .field("stcOkButton", &RewardSys::stcOkButton)
            .field("videoButton", &RewardSys::videoButton);
    }
};

}  // namespace game
