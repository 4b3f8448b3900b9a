#pragma once
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// Head bob and footstep sounds of the live controls. The controller says whether the player
// walks; the head-bob clip's events call step() at each footfall.
class FootStepScript2 : public engine::Component {
  public:
    std::vector<engine::AudioClipRef> footstepConcrete;
    bool isWalking = true;
    engine::Ref<engine::GameObject> headBob;

    void walk();
    void stopwalk();
    void step();

    static void describe(engine::Fields<FootStepScript2>& f) {
        f.field("footstepConcrete", &FootStepScript2::footstepConcrete)
            .field("isWalking", &FootStepScript2::isWalking)
            .field("headBob", &FootStepScript2::headBob)
            .op("walk", &FootStepScript2::walk)
            .op("stopwalk", &FootStepScript2::stopwalk)
            .op("step", &FootStepScript2::step);
    }

  private:
    void stopHeadBob();
    void stopSound();
};

}  // namespace game
