#include "game/menu/TextSizeHolder.h"

namespace game {

ENGINE_COMPONENT(TextSizeHolder)

}  // namespace game
