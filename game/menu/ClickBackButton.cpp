/*
 * Passes the fieldless-of-logic component to the engine's macro; no method is defined here.
 */
#include "game/menu/ClickBackButton.h"

namespace game {

ENGINE_COMPONENT(ClickBackButton)

}  // namespace game
