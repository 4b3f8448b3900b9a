/*
 * Refreshes the balance, plays the click and swaps the reward menu for two buttons.
 */
#include "game/menu/CloseRewardMenu.h"

#include "game/menu/MenuCalls.h"

namespace game {

void CloseRewardMenu::closeRewardedSign() {
    writeBalance(stcPoints);
    buttonClick(ljudHolder);
    hide(rewardMenu);
    show(stcOkButton);
    show(videoButton);
}

ENGINE_COMPONENT(CloseRewardMenu)

}  // namespace game
