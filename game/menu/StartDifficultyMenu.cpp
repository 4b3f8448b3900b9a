/*
 * Registers StartDifficultyMenu through ENGINE_COMPONENT and defines nothing more.
 */
#include "game/menu/StartDifficultyMenu.h"

namespace game {

ENGINE_COMPONENT(StartDifficultyMenu)

}  // namespace game
