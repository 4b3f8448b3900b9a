/*
 * Shows crawlMan when the player enters and then destroys its own object, so it does this only
 * once.
 */
#include "game/events/VorrelleCrawlTrigger.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void VorrelleCrawlTrigger::onTriggerEnter(engine::Collider& other) {
    if (!scare::entered(other, tags::Player)) return;
    scare::setShown(crawlMan, true);
    engine::destroy(gameObject());
}

ENGINE_COMPONENT(VorrelleCrawlTrigger)

}  // namespace game
