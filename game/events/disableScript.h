#pragma once
#include "engine/Engine.h"

namespace game {

// Switches its own object off a few seconds after it was switched on.
class disableScript : public engine::Component {
  public:
    static constexpr double kShownSeconds = 4;

    void start() override { startSequence(hideLater()); }
    virtual engine::Sequence hideLater();
};

}  // namespace game
