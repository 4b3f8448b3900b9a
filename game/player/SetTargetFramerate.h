#pragma once
#include "engine/Engine.h"

namespace game {

// Runs the game at the display's refresh rate without waiting for vertical synchronisation.
class SetTargetFramerate : public engine::Component {
  public:
    void awake() override;
};

}  // namespace game
