/*
 * Raises the AudioSource's volume by one frame's step per fadeUp call, while fadeDown only sets a
 * flag that update works off.
 */
#include "game/audio/PlayMusic.h"

#include "engine/audio/AudioSource.h"

namespace game {
using engine::AudioSource;

void PlayMusic::awake() {
    if (auto* s = getComponent<AudioSource>()) s->play();
}

void PlayMusic::update() {
    if (!fading) return;
    auto* s = getComponent<AudioSource>();
    if (!s) return;
    // Scaled by frame time: from 0.5 the fade takes about five seconds.
    s->setVolume(s->volume() - kDownPerSecond * engine::Time::deltaTime());
    if (s->volume() <= 0.0f) fading = false;
}

// Cancels a running fade, which would otherwise pull against it.
void PlayMusic::fadeUp() {
    fading = false;
    if (auto* s = getComponent<AudioSource>())
        s->setVolume(s->volume() + kUpPerSecond * engine::Time::deltaTime());
}

void PlayMusic::stopAudio() {
    if (auto* s = getComponent<AudioSource>()) s->stop();
}

ENGINE_COMPONENT(PlayMusic)

}  // namespace game
