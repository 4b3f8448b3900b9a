/*
 * Runs the whole slam in one call when the player enters: sound, door clip, removal of the head,
 * then its own object.
 */
#include "game/events/TriggerDoorSlam.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void TriggerDoorSlam::onTriggerEnter(engine::Collider& other) {
    if (!scare::entered(other, tags::Player)) return;
    scare::cue(soundHolder, &PlaySounds::slamDoor, "TriggerDoorSlam");
    scare::playClip(animationHolder, kClip, "TriggerDoorSlam");
    scare::remove(vorrelleHead);
    engine::destroy(gameObject());
}

ENGINE_COMPONENT(TriggerDoorSlam)

}  // namespace game
