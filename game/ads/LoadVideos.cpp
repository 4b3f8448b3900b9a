/*
 * Sets the volume to 1 before lifting the pause, and does neither without a current Audio.
 */
#include "game/ads/LoadVideos.h"

#include "engine/audio/Audio.h"

namespace game {

void LoadVideos::start() {
    if (auto* audio = engine::Audio::current()) {
        audio->setVolume(1);
        audio->setPaused(false);
    }
}

ENGINE_COMPONENT(LoadVideos)

}  // namespace game
