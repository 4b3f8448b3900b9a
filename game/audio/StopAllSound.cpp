/*
 * Sets or clears the pause on the current audio system; both calls do nothing when there is none.
 */
#include "game/audio/StopAllSound.h"

#include "engine/audio/Audio.h"

namespace game {

void StopAllSound::stopSounds() {
    if (auto* a = engine::Audio::current()) a->setPaused(true);
}

void StopAllSound::startSounds() {
    if (auto* a = engine::Audio::current()) a->setPaused(false);
}

ENGINE_COMPONENT(StopAllSound)

}  // namespace game
