#pragma once
#include "engine/Engine.h"

namespace game {

// Lets the crawling figure loose, once.
class VorrelleCrawlTrigger : public engine::Component {
  public:
    engine::Ref<engine::GameObject> crawlMan;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<VorrelleCrawlTrigger>& f) {
        f.field("crawlMan", &VorrelleCrawlTrigger::crawlMan);
    }
};

}  // namespace game
