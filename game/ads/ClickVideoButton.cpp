/*
 * Holds the ENGINE_COMPONENT line for a component with no code of its own.
 */
#include "game/ads/ClickVideoButton.h"

namespace game {

ENGINE_COMPONENT(ClickVideoButton)

}  // namespace game
