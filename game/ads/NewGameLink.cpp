#include "game/ads/NewGameLink.h"

namespace game {

ENGINE_COMPONENT(NewGameLink)

}  // namespace game
