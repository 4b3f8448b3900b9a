/*
 * Starts the first clip looping on the object's AudioSource and swaps clips there on request.
 */
#include "game/audio/MusicManager.h"

#include "engine/audio/AudioSource.h"

namespace game {

void MusicManager::awake() {
    // Only a warning: with one to three clips the first still plays.
    if (musicClips.size() <= 3) engine::Log::warning("Need 4 Music Tracks in the Inspector");
    auto* s = getComponent<engine::AudioSource>();
    if (!s || musicClips.empty()) return;
    s->loop = true;
    s->clip = musicClips[0];
    s->play();
}

void MusicManager::PlayMusicTrack(int trackNumber) {
    auto* s = getComponent<engine::AudioSource>();
    if (!s) return;
    // Stopping comes before the range check, so a number outside the list leaves silence.
    s->stop();
    if (trackNumber < 0 || static_cast<size_t>(trackNumber) >= musicClips.size()) return;
    s->clip = musicClips[static_cast<size_t>(trackNumber)];
    s->play();
}

ENGINE_COMPONENT(MusicManager)

}  // namespace game
