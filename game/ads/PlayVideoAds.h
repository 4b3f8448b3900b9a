#pragma once
#include "engine/Engine.h"

namespace game {

// After its scene has finished loading: time scale and sound volume back to 1.
class PlayVideoAds : public engine::Component {
  public:
    void start() override;
};

}  // namespace game
