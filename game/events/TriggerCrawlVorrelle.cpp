/*
 * Ends a timed crawl in one of two ways: crawl runs out and shows stopVorrelle again, or the
 * player enters first and crawlEnd is called on EndCrawl.
 */
#include "game/events/TriggerCrawlVorrelle.h"

#include "engine/anim/Animation.h"
#include "game/events/ScareSupport.h"
#include "game/health/VorrelleCrawlAttackEnd.h"
#include "game/state/GameNames.h"

namespace game {

engine::Sequence TriggerCrawlVorrelle::crawl() {
    // A missing animation skips only the speed change; the timer still runs. At speed 1.3, seven
    // seconds cover 9.1 seconds of clip time.
    if (auto* anim = scare::animationOf(crawlAnimation, "TriggerCrawlVorrelle"))
        anim->state(kClip).speed = kCrawlSpeed;
    co_await engine::wait(kCrawlSeconds);
    scare::setShown(stopVorrelle, true);
    engine::destroy(gameObject());
}

void TriggerCrawlVorrelle::onTriggerEnter(engine::Collider& other) {
    if (!scare::entered(other, tags::Player)) return;
    if (auto* end = EndCrawl ? EndCrawl->getComponent<VorrelleCrawlAttackEnd>() : nullptr)
        end->crawlEnd();
    else
        engine::Log::warning("TriggerCrawlVorrelle: EndCrawl has no VorrelleCrawlAttackEnd");
    // Also ends the crawl above: the roaming Vorrelle stays off, the attack takes over.
    engine::destroy(gameObject());
}

ENGINE_COMPONENT(TriggerCrawlVorrelle)

}  // namespace game
