/*
 * A sequence waits two seconds, then looks up the object's AudioSource and starts the clip on it.
 */
#include "game/audio/PlayBackgroundSound.h"

#include "engine/audio/AudioSource.h"

namespace game {

engine::Sequence PlayBackgroundSound::PlayBackSound() {
    co_await engine::wait(2.0);
    if (auto* s = getComponent<engine::AudioSource>()) {
        s->clip = backgroundSound;
        s->play();
    }
}

ENGINE_COMPONENT(PlayBackgroundSound)

}  // namespace game
