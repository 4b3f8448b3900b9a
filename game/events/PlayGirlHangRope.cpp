/*
 * Plays the named clip on the animation player of its own object at start.
 */
#include "game/events/PlayGirlHangRope.h"

#include "game/events/ScareSupport.h"

namespace game {

void PlayGirlHangRope::start() {
    scare::playClip(&gameObject(), kClip, "PlayGirlHangRope");
}

ENGINE_COMPONENT(PlayGirlHangRope)

}  // namespace game
