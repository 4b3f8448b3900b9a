#include "game/menu/WhatLevel.h"

namespace game {

ENGINE_COMPONENT(WhatLevel)

}  // namespace game
