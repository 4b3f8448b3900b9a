#pragma once
#include "engine/Engine.h"

namespace game {

// Turns its object continuously, or by the input axes when manual, about world axes through
// its own position; speeds are degrees per second.
class rotater : public engine::Component {
  public:
    float xSpeed = 0;
    float ySpeed = 0;
    float zSpeed = 0;
    bool manual = false;

    void update() override;

    static void describe(engine::Fields<rotater>& f) {
        f.field("xSpeed", &rotater::xSpeed)
            .field("ySpeed", &rotater::ySpeed)
            .field("zSpeed", &rotater::zSpeed)
            .field("manual", &rotater::manual);
    }
};

}  // namespace game
