#pragma once
#include "engine/Engine.h"

namespace game {

// Swaps the roaming Vorrelle for the crawling figure.
class TriggerCrawlMan : public engine::Component {
  public:
    engine::Ref<engine::GameObject> crawlMan;
    engine::Ref<engine::GameObject> stopVorrelle;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<TriggerCrawlMan>& f) {
        f.field("crawlMan", &TriggerCrawlMan::crawlMan)
            .field("stopVorrelle", &TriggerCrawlMan::stopVorrelle);
    }
};

}  // namespace game
