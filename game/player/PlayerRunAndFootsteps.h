#pragma once
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// Footsteps for keyboard and game-pad play: walking steps, or running steps while a shift key
// is held, at fixed intervals.
class PlayerRunAndFootsteps : public engine::Component {
  public:
    std::vector<engine::AudioClipRef> walkSounds;
    std::vector<engine::AudioClipRef> runSounds;
    float walkAudioSpeed = 0.4f;
    float runAudioSpeed = 0.2f;
    float walkAudioTimer = 0;
    float runAudioTimer = 0;
    bool isWalking = false;
    bool isRunning = false;

    // Set while in the air, so that the first step after landing sounds at once.
    static constexpr float kAirborneTimer = 1000;

    void update() override;

    static void describe(engine::Fields<PlayerRunAndFootsteps>& f) {
        f.field("walkSounds", &PlayerRunAndFootsteps::walkSounds)
            .field("runSounds", &PlayerRunAndFootsteps::runSounds)
            .field("walkAudioSpeed", &PlayerRunAndFootsteps::walkAudioSpeed)
            .field("runAudioSpeed", &PlayerRunAndFootsteps::runAudioSpeed)
            .field("walkAudioTimer", &PlayerRunAndFootsteps::walkAudioTimer)
            .field("runAudioTimer", &PlayerRunAndFootsteps::runAudioTimer)
            .field("isWalking", &PlayerRunAndFootsteps::isWalking)
            .field("isRunning", &PlayerRunAndFootsteps::isRunning);
    }

  private:
    void playStep(const std::vector<engine::AudioClipRef>& sounds);
    bool warned_ = false;
};

}  // namespace game
