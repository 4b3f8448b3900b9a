/*
 * Passes the component to the engine's macro; no method is defined here.
 */
#include "game/menu/ClickOkQuitButton.h"

namespace game {

ENGINE_COMPONENT(ClickOkQuitButton)

}  // namespace game
