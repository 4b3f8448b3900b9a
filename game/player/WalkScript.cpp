/*
 * Copies the player's starting angles, x into pitch and y into yaw.
 */
#include "game/player/WalkScript.h"

namespace game {

void WalkScript::awake() {
    if (!player) return;
    oRotation = player->transform().eulerAngles();
    pitch = oRotation.x;
    yaw = oRotation.y;
}

ENGINE_COMPONENT(WalkScript)

}  // namespace game
