/*
 * Hides the notice and shows the two buttons, skipping references that are unset.
 */
#include "game/menu/PressOkNetworkProblemButton.h"

#include "game/menu/MenuCalls.h"

namespace game {

void PressOkNetworkProblemButton::closeNetworkProbMenu() {
    hide(networkProblemMenu);
    show(stcOkButton);
    show(stcVideoButton);
}

ENGINE_COMPONENT(PressOkNetworkProblemButton)

}  // namespace game
