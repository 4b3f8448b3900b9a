/*
 * Raises the pitch of the AudioSource on its own object at each sighting, then lets update and
 * countDown pass counderOn back and forth to lower it.
 */
#include "game/health/HeartBeat.h"

#include "engine/audio/AudioSource.h"

namespace game {

void HeartBeat::awake() {
    if (auto* source = getComponent<engine::AudioSource>())
        source->pitch = pitch;
    else
        engine::Log::warning("HeartBeat on \"", gameObject().path(),
                             "\" needs an AudioSource on the same object");
}

void HeartBeat::changePitch(float by) {
    if (auto* source = getComponent<engine::AudioSource>()) source->pitch += by;
    pitch += by;
}

void HeartBeat::seeGhost() {
    changePitch(kRise);
    counderOn = true;
}

void HeartBeat::update() {
    // Clearing the flag stops later frames from starting more steps; countDown sets it again after
    // its wait.
    if (counderOn && pitch > kBase) {
        startSequence(countDown());
        counderOn = false;
    }
}

// From pitch 1, one sighting gives 1.3; thirteen steps then end at 1.04, after about 39 seconds.
engine::Sequence HeartBeat::countDown() {
    co_await engine::wait(kStepSeconds);
    // Tested before the step, so the descent ends one step below the base.
    if (pitch > kBase) {
        changePitch(-kStep);
        counderOn = true;
    }
}

ENGINE_COMPONENT(HeartBeat)

}  // namespace game
