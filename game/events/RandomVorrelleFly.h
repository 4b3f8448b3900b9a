#pragma once
#include <cstdint>

#include "engine/Engine.h"

namespace game {

// Keeps one of three alternative set-ups of Vorrelle, drawn when the level starts.
class RandomVorrelleFly : public engine::Component {
  public:
    engine::Ref<engine::GameObject> object1, object2, object3;
    std::int32_t number = 0;  // the choice, 1 to 3

    void awake() override;

    static void describe(engine::Fields<RandomVorrelleFly>& f) {
        f.field("object1", &RandomVorrelleFly::object1)
            .field("object2", &RandomVorrelleFly::object2)
            .field("object3", &RandomVorrelleFly::object3)
            .field("number", &RandomVorrelleFly::number);
    }
};

}  // namespace game
