#include "game/world/DestroyGate.h"

namespace game {

ENGINE_COMPONENT(DestroyGate)

}  // namespace game
