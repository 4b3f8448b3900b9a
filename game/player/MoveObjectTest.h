#pragma once
#include "engine/Engine.h"

namespace game {

// A tap on a nearby movable block plays its clip "Skit".
class MoveObjectTest : public engine::Component {
  public:
    static constexpr float kReach = 3;
    static constexpr const char* kClip = "Skit";
    void update() override;
};

}  // namespace game
