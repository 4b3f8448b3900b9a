#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// A cue holder: each operation plays its clip once where the holder stands.
class YouWinSound : public engine::Component {
  public:
    engine::AudioClipRef youWinLjud;

    void winSound();

    static void describe(engine::Fields<YouWinSound>& f) {
        f.field("youWinLjud", &YouWinSound::youWinLjud).op("winSound", &YouWinSound::winSound);
    }
};

}  // namespace game
