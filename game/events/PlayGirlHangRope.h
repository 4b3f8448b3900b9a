#pragma once
#include "engine/Engine.h"

namespace game {

// Sets the hanging girl's rope swinging.
class PlayGirlHangRope : public engine::Component {
  public:
    static constexpr const char* kClip = "Gunga";

    void start() override;
};

}  // namespace game
