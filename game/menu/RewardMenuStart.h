#pragma once
#include <cstdint>

#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace game {

// On the reward menu: every time it turns active it adds its own reward to the balance.
class RewardMenuStart : public engine::Component {
  public:
    std::int32_t total = 0;                // the balance after the last addition
    std::int32_t rewPoints = 0;            // set in the scene
    engine::Ref<engine::Image> stcPoints;  // not used

    void onEnable() override;

    static void describe(engine::Fields<RewardMenuStart>& f) {
        f.field("total", &RewardMenuStart::total)
            .field("rewPoints", &RewardMenuStart::rewPoints)
            .field("stcPoints", &RewardMenuStart::stcPoints);
    }
};

}  // namespace game
