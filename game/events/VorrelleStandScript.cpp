/*
 * Starts turnAround when the player enters, a short timed run of sound, turn, face and removal.
 */
#include "game/events/VorrelleStandScript.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void VorrelleStandScript::onTriggerEnter(engine::Collider& other) {
    if (scare::entered(other, tags::Player)) startSequence(turnAround());
}

engine::Sequence VorrelleStandScript::turnAround() {
    scare::cue(soundHolder, &PlaySounds::vorrelleStand, "VorrelleStandScript");
    scare::playClip(animationHolder, kClip, "VorrelleStandScript");
    co_await engine::wait(kTurnSeconds);
    // The face shows 0.3 seconds into the run and is hidden at 0.4, just before the figure is
    // removed.
    scare::setShown(face, true);
    co_await engine::wait(kFaceSeconds);
    scare::setShown(face, false);
    scare::remove(animationHolder);
}

ENGINE_COMPONENT(VorrelleStandScript)

}  // namespace game
