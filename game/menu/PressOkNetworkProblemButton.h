/*
 * Declares the handler that closes the notice, with the three objects it switches. It has no sound
 * holder, unlike the other closing handlers of the points menu.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// OK on the network-problem notice: the points menu's buttons come back. No sound.
class PressOkNetworkProblemButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> networkProblemMenu;
    // Shown again together with stcVideoButton, whether or not they were hidden before.
    engine::Ref<engine::GameObject> stcOkButton;
    engine::Ref<engine::GameObject> stcVideoButton;

    void closeNetworkProbMenu();

    static void describe(engine::Fields<PressOkNetworkProblemButton>& f) {
        f.field("networkProblemMenu", &PressOkNetworkProblemButton::networkProblemMenu)
            .field("stcOkButton", &PressOkNetworkProblemButton::stcOkButton)
            .field("stcVideoButton", &PressOkNetworkProblemButton::stcVideoButton)
            .op("closeNetworkProbMenu", &PressOkNetworkProblemButton::closeNetworkProbMenu);
    }
};

}  // namespace game
