#pragma once
#include "engine/Engine.h"

namespace game {

// Writes the finger numbers of one to three touches to the log, each frame.
class TestFingerTouches : public engine::Component {
  public:
    static constexpr int kMaxReported = 3;
    void update() override;
};

}  // namespace game
