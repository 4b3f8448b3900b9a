#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// A cue holder: each operation plays its clip once where the holder stands.
class PlayEndSounds : public engine::Component {
  public:
    engine::AudioClipRef vorrelleEndLjud;

    void VorrelleEndLjud();

    static void describe(engine::Fields<PlayEndSounds>& f) {
        f.field("vorrelleEndLjud", &PlayEndSounds::vorrelleEndLjud)
            .op("VorrelleEndLjud", &PlayEndSounds::VorrelleEndLjud);
    }
};

}  // namespace game
