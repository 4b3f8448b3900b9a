#pragma once
#include "engine/Engine.h"

namespace game {

// The crawling Vorrelle: she crawls faster than her clip was made and either catches the
// player, which hands over to the crawl attack, or after seven seconds gives the stage back
// to the roaming Vorrelle. Either way this object goes.
class TriggerCrawlVorrelle : public engine::Component {
  public:
    engine::Ref<engine::GameObject> stopVorrelle;    // the roaming Vorrelle
    engine::Ref<engine::GameObject> EndCrawl;        // carries VorrelleCrawlAttackEnd
    engine::Ref<engine::GameObject> crawlAnimation;  // plays "Crawling"

    static constexpr const char* kClip = "Crawling";
    static constexpr float kCrawlSpeed = 1.3f;
    static constexpr double kCrawlSeconds = 7;

    // The seven seconds run from the moment the figure is switched on.
    void awake() override { startSequence(crawl()); }
    void onTriggerEnter(engine::Collider& other) override;
    virtual engine::Sequence crawl();

    static void describe(engine::Fields<TriggerCrawlVorrelle>& f) {
        f.field("stopVorrelle", &TriggerCrawlVorrelle::stopVorrelle)
            .field("EndCrawl", &TriggerCrawlVorrelle::EndCrawl)
            .field("crawlAnimation", &TriggerCrawlVorrelle::crawlAnimation);
    }
};

}  // namespace game
