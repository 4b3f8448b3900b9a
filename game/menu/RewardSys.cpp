/*
 * Polls rewardOnOff each frame and opens the reward menu when it is set.
 */
#include "game/menu/RewardSys.h"

#include "game/menu/MenuCalls.h"

namespace game {

void RewardSys::update() {
    if (!rewardOnOff) return;
    engine::Log::info("Hi there");
    show(rewardMenu);
    hide(stcOkButton);
    hide(videoButton);
    // Cleared so that one request opens the menu once, not every frame.
    rewardOnOff = false;
}

ENGINE_COMPONENT(RewardSys)

}  // namespace game
