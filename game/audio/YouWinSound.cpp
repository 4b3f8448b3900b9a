/*
 * Hands its single clip to playCueAt, which places the sound here.
 */
#include "game/audio/YouWinSound.h"

#include "game/audio/PlaySounds.h"

namespace game {

void YouWinSound::winSound() {
    playCueAt(*this, youWinLjud);
}

ENGINE_COMPONENT(YouWinSound)

}  // namespace game
