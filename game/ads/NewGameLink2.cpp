#include "game/ads/NewGameLink2.h"

namespace game {

ENGINE_COMPONENT(NewGameLink2)

}  // namespace game
