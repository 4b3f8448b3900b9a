#include "game/menu/Pointscore.h"

namespace game {

ENGINE_COMPONENT(Pointscore)

}  // namespace game
