/*
 * Enlists a listener with its world's Audio module while it is enabled and withdraws it when
 * disabled; without either, nothing happens.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/scene/World.h"

namespace engine {

void AudioListener::onEnable() {
    if (World* w = gameObject().world())
        if (Audio* a = w->module<Audio>()) a->addListener(*this);
}

void AudioListener::onDisable() {
    if (World* w = gameObject().world())
        if (Audio* a = w->module<Audio>()) a->removeListener(*this);
}

ENGINE_COMPONENT(AudioListener)

}  // namespace engine
