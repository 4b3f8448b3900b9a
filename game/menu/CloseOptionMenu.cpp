/*
 * Passes the component to the engine's macro; no method is defined here.
 */
#include "game/menu/CloseOptionMenu.h"

namespace game {

ENGINE_COMPONENT(CloseOptionMenu)

}  // namespace game
