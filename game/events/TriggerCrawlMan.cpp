/*
 * When the player enters, hides stopVorrelle, shows crawlMan and destroys its own object, so the
 * swap happens once.
 */
#include "game/events/TriggerCrawlMan.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void TriggerCrawlMan::onTriggerEnter(engine::Collider& other) {
    if (!scare::entered(other, tags::Player)) return;
    scare::setShown(stopVorrelle, false);
    scare::setShown(crawlMan, true);
    engine::destroy(gameObject());
}

ENGINE_COMPONENT(TriggerCrawlMan)

}  // namespace game
