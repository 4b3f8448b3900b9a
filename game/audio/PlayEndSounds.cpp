/*
 * Hands its single clip to playCueAt, which places the sound here.
 */
#include "game/audio/PlayEndSounds.h"

#include "game/audio/PlaySounds.h"

namespace game {

void PlayEndSounds::VorrelleEndLjud() {
    playCueAt(*this, vorrelleEndLjud);
}

ENGINE_COMPONENT(PlayEndSounds)

}  // namespace game
