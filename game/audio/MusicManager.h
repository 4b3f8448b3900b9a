#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// Loops the first of its music tracks; other tracks on request.
class MusicManager : public engine::Component {
  public:
    std::vector<engine::AudioClipRef> musicClips;

    void awake() override;
    void PlayMusicTrack(int trackNumber);

    static void describe(engine::Fields<MusicManager>& f) {
        f.field("musicClips", &MusicManager::musicClips)
            .op("PlayMusicTrack", &MusicManager::PlayMusicTrack);
    }
};

}  // namespace game
