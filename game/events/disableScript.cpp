/*
 * Waits kShownSeconds after start, then deactivates the object it sits on.
 */
#include "game/events/disableScript.h"

namespace game {

engine::Sequence disableScript::hideLater() {
    co_await engine::wait(kShownSeconds);
    gameObject().setActive(false);
}

ENGINE_COMPONENT(disableScript)

}  // namespace game
