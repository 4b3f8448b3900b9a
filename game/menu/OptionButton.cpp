#include "game/menu/OptionButton.h"

namespace game {

ENGINE_COMPONENT(OptionButton)

}  // namespace game
