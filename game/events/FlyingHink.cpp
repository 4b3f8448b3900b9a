/*
 * On the player's entry it plays the cue and the clip in the same frame, then destroys its own
 * object, so the scare is spent.
 */
#include "game/events/FlyingHink.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void FlyingHink::onTriggerEnter(engine::Collider& other) {
    if (!scare::entered(other, tags::Player)) return;
    scare::cue(soundHolder, &PlaySounds::FlyingHink, "FlyingHink");
    scare::playClip(animationHolder, kClip, "FlyingHink");
    engine::destroy(gameObject());
}

ENGINE_COMPONENT(FlyingHink)

}  // namespace game
