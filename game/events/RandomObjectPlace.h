#pragma once
#include "engine/Engine.h"

namespace game {

// Puts an object in one of five prepared places, drawn afresh at every level start.
class RandomObjectPlace : public engine::Component {
  public:
    engine::Ref<engine::GameObject> object1, object2, object3, object4, object5;
    int number = 0;  // the last draw, 1 to 5

    void start() override;

    static void describe(engine::Fields<RandomObjectPlace>& f) {
        f.field("object1", &RandomObjectPlace::object1)
            .field("object2", &RandomObjectPlace::object2)
            .field("object3", &RandomObjectPlace::object3)
            .field("object4", &RandomObjectPlace::object4)
            .field("object5", &RandomObjectPlace::object5)
            .field("number", &RandomObjectPlace::number);
    }
};

}  // namespace game
