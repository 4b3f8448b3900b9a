/*
 * Starts reachOut when the player enters: sound and clip begin together, and after kFigureSeconds
 * the figure is removed, while this trigger object is left alone.
 */
#include "game/events/VorrelleArm.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void VorrelleArm::onTriggerEnter(engine::Collider& other) {
    if (scare::entered(other, tags::Player)) startSequence(reachOut());
}

engine::Sequence VorrelleArm::reachOut() {
    scare::cue(soundHolder, &PlaySounds::headTavla, "VorrelleArm");
    scare::playClip(animationHolder, "", "VorrelleArm");
    co_await engine::wait(kFigureSeconds);
    scare::remove(animationHolder);
}

ENGINE_COMPONENT(VorrelleArm)

}  // namespace game
