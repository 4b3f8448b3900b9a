#include "game/ads/PlayVideoAds.h"

#include "engine/audio/Audio.h"

namespace game {

// Components of a scene start in the first frame after the load has finished.
void PlayVideoAds::start() {
    engine::Time::setTimeScale(1);
    if (auto* audio = engine::Audio::current()) audio->setVolume(1);
}

ENGINE_COMPONENT(PlayVideoAds)

}  // namespace game
