/*
 * Registers the marker component with the engine and adds no behaviour.
 */
#include "game/health/PlayerCollVorrelle.h"

namespace game {

ENGINE_COMPONENT(PlayerCollVorrelle)

}  // namespace game
