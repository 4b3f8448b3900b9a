/*
 * Passes the component to the engine's macro; no method is defined here.
 */
#include "game/menu/ClickCancelButton.h"

namespace game {

ENGINE_COMPONENT(ClickCancelButton)

}  // namespace game
