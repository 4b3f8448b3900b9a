/*
 * Waking starts a sequence that waits kLifeSeconds and then destroys its own object.
 */
#include "game/events/DestroyCrawlVorrelle.h"

namespace game {

engine::Sequence DestroyCrawlVorrelle::removeLater() {
    co_await engine::wait(kLifeSeconds);
    engine::destroy(gameObject());
}

ENGINE_COMPONENT(DestroyCrawlVorrelle)

}  // namespace game
