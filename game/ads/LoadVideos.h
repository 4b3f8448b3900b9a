#pragma once
#include "engine/Engine.h"

namespace game {

// On arrival in a scene: full volume and sound output resumed.
class LoadVideos : public engine::Component {
  public:
    void start() override;
};

}  // namespace game
