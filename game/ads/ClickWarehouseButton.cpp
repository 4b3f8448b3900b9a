/*
 * Holds the ENGINE_COMPONENT line for a component that consists of references.
 */
#include "game/ads/ClickWarehouseButton.h"

namespace game {

ENGINE_COMPONENT(ClickWarehouseButton)

}  // namespace game
