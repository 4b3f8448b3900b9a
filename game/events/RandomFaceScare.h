#pragma once
#include "engine/Engine.h"

namespace game {

// Keeps one of three prepared face scares, drawn afresh at every level start.
class RandomFaceScare : public engine::Component {
  public:
    engine::Ref<engine::GameObject> face1, face2, face3;
    int number = 0;  // the last draw, 1 to 3

    void start() override;

    static void describe(engine::Fields<RandomFaceScare>& f) {
        f.field("face1", &RandomFaceScare::face1)
            .field("face2", &RandomFaceScare::face2)
            .field("face3", &RandomFaceScare::face3)
            .field("number", &RandomFaceScare::number);
    }
};

}  // namespace game
