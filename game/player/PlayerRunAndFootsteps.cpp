/*
 * Each grounded frame picks standing, walking or running from the input, and a moving gait sounds
 * a random clip from its list once its own timer exceeds its interval.
 */
#include "game/player/PlayerRunAndFootsteps.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"

namespace game {
using engine::Input;

void PlayerRunAndFootsteps::playStep(const std::vector<engine::AudioClipRef>& sounds) {
    auto* source = getComponent<engine::AudioSource>();
    if (!source) return;
    source->stop();
    // Checked after the stop, so an empty list still silences the previous step, and before the
    // index is drawn.
    if (sounds.empty()) return;
    source->clip =
        sounds[static_cast<size_t>(engine::Random::range(0, static_cast<int>(sounds.size())))];
    source->play();
}

void PlayerRunAndFootsteps::update() {
    const auto* cc = getComponent<engine::CharacterController>();
    if (!cc) {
        if (!warned_)
            engine::Log::warning("PlayerRunAndFootsteps on ", gameObject().path(),
                                 " has no CharacterController");
        warned_ = true;
        return;
    }
    if (!cc->isGrounded()) {
        // The early return leaves isWalking and isRunning at their last grounded values.
        walkAudioTimer = runAudioTimer = kAirborneTimer;
        return;
    }
    if (Input::getAxis("Horizontal") == 0 && Input::getAxis("Vertical") == 0) {
        isWalking = isRunning = false;
        if (auto* source = getComponent<engine::AudioSource>()) source->stop();
    } else if (Input::getAction(engine::InputAction::Run)) {  // Shift, unless rebound
        isRunning = true;
        isWalking = false;
        if (runAudioTimer > runAudioSpeed) {
            playStep(runSounds);
            runAudioTimer = 0;
        }
    } else {
        isWalking = true;
        isRunning = false;
        if (walkAudioTimer > walkAudioSpeed) {
            playStep(walkSounds);
            walkAudioTimer = 0;
        }
    }
    const float dt = engine::Time::deltaTime();
    // Both timers advance whatever the gait, even standing, so a change of gait can sound at once.
    // With 0.25 s frames and a 0.4 s interval, a step falls every second frame.
    walkAudioTimer += dt;
    runAudioTimer += dt;
}

ENGINE_COMPONENT(PlayerRunAndFootsteps)

}  // namespace game
