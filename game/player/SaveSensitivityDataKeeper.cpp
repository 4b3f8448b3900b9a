/*
 * Marks its object on waking to be kept when scenes load.
 */
#include "game/player/SaveSensitivityDataKeeper.h"

namespace game {

void SaveSensitivityData::awake() {
    gameObject().world()->keepOnLoad(gameObject());
}

ENGINE_COMPONENT(SaveSensitivityData)

}  // namespace game
