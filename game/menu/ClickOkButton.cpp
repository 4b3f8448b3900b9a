#include "game/menu/ClickOkButton.h"

namespace game {

ENGINE_COMPONENT(ClickOkButton)

}  // namespace game
