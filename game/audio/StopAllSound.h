#pragma once
#include "engine/Engine.h"

namespace game {

// Pauses and resumes all of the game's sound (the global pause).
class StopAllSound : public engine::Component {
  public:
    void stopSounds();
    void startSounds();

    static void describe(engine::Fields<StopAllSound>& f) {
        f.op("stopSounds", &StopAllSound::stopSounds).op("startSounds", &StopAllSound::startSounds);
    }
};

}  // namespace game
