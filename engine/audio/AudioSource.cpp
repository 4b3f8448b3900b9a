/*
 * Forwards an emitter's calls to the Audio module of its world, which holds the voices, while the
 * emitter keeps just its settings. Without a world or module, commands do nothing and queries
 * answer false or 0. Starting a sound needs an active, enabled emitter; stopping, pausing and
 * seeking do not.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

Audio* AudioSource::audio() const {
    World* w = gameObject().world();
    return w ? w->module<Audio>() : nullptr;
}

void AudioSource::play() {
    // onDisable() is what silences an emitter, so a voice started while disabled would sound on
    // until a later disabling or destruction.
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource on ", gameObject().path(), " is disabled and cannot play");
        return;
    }
    if (Audio* a = audio()) a->play(*this);
}

void AudioSource::stop() {
    if (Audio* a = audio()) a->stop(*this);
}

void AudioSource::pause() {
    if (Audio* a = audio()) a->pause(*this, true);
}

void AudioSource::resume() {
    if (Audio* a = audio()) a->pause(*this, false);
}

bool AudioSource::isPlaying() const {
    const Audio* a = audio();
    return a && a->isPlaying(*this);
}

bool AudioSource::isPaused() const {
    const Audio* a = audio();
    return a && a->isPaused(*this);
}

void AudioSource::playOneShot(const AudioClipRef& oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::warning("AudioSource on ", gameObject().path(), " is disabled and cannot play");
        return;
    }
    if (Audio* a = audio()) a->playOneShot(*this, oneShot, volumeScale);
}

double AudioSource::time() const {
    const Audio* a = audio();
    return a ? a->time(*this) : 0.0;
}

void AudioSource::setTime(double seconds) {
    if (Audio* a = audio()) a->setTime(*this, seconds);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

ENGINE_COMPONENT(AudioSource)

}  // namespace engine
