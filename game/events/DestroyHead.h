#pragma once
#include "engine/Engine.h"

namespace game {

// A head that is there for a few seconds after it appears.
class DestroyHead : public engine::Component {
  public:
    static constexpr double kLifeSeconds = 5;

    void start() override { startSequence(removeLater()); }
    virtual engine::Sequence removeLater();
};

}  // namespace game
