#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// A background sound that starts two seconds after its sequence is started.
class PlayBackgroundSound : public engine::Component {
  public:
    engine::AudioClipRef backgroundSound;

    engine::Sequence PlayBackSound();

    static void describe(engine::Fields<PlayBackgroundSound>& f) {
        f.field("backgroundSound", &PlayBackgroundSound::backgroundSound)
            .op("PlayBackSound", &PlayBackgroundSound::PlayBackSound);
    }
};

}  // namespace game
