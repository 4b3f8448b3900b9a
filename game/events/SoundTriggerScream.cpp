/*
 * The first entry of the player starts a sequence that plays the cue, waits and destroys this
 * object.
 */
#include "game/events/SoundTriggerScream.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void SoundTriggerScream::onTriggerEnter(engine::Collider& other) {
    if (!soundOn && scare::entered(other, tags::Player)) startSequence(scream());
}

engine::Sequence SoundTriggerScream::scream() {
    scare::cue(soundHolder, &PlaySounds::vorrelleScream, "SoundTriggerScream");
    // Set ahead of the wait, so entering again meanwhile starts no second scream.
    soundOn = true;
    co_await engine::wait(kRemoveSeconds);
    engine::destroy(gameObject());
}

ENGINE_COMPONENT(SoundTriggerScream)

}  // namespace game
