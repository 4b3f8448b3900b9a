/*
 * Adds rewPoints to the stored balance on each enable, keeping the result in total.
 */
#include "game/menu/RewardMenuStart.h"

#include "game/menu/MenuCalls.h"

namespace game {

void RewardMenuStart::onEnable() {
    engine::Log::info("reward Again");
    total = addToBalance(rewPoints);
}

ENGINE_COMPONENT(RewardMenuStart)

}  // namespace game
