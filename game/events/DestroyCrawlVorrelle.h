#pragma once
#include "engine/Engine.h"

namespace game {

// Removes its own object two seconds after it is switched on.
class DestroyCrawlVorrelle : public engine::Component {
  public:
    static constexpr double kLifeSeconds = 2;

    void awake() override { startSequence(removeLater()); }
    virtual engine::Sequence removeLater();
};

}  // namespace game
