#include "game/ads/WebLink.h"

namespace game {

ENGINE_COMPONENT(WebLink)

}  // namespace game
