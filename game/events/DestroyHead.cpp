/*
 * The sequence begun in start waits kLifeSeconds, then destroys its object.
 */
#include "game/events/DestroyHead.h"

namespace game {

engine::Sequence DestroyHead::removeLater() {
    co_await engine::wait(kLifeSeconds);
    engine::destroy(gameObject());
}

ENGINE_COMPONENT(DestroyHead)

}  // namespace game
