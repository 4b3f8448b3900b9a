/*
 * Starts showHead when the player enters, a timed run that shows the head and then hides it.
 */
#include "game/events/VorrelleTriggerScript.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void VorrelleTriggerScript::onTriggerEnter(engine::Collider& other) {
    if (scare::entered(other, tags::Player)) startSequence(showHead());
}

engine::Sequence VorrelleTriggerScript::showHead() {
    // The head is inactive in the scene, so it is switched on before its clip is played.
    scare::setShown(animationHolder, true);
    scare::playClip(animationHolder, kClip, "VorrelleTriggerScript");
    co_await engine::wait(kHeadSeconds);
    scare::setShown(animationHolder, false);
    scare::setShown(trigger, false);
}

ENGINE_COMPONENT(VorrelleTriggerScript)

}  // namespace game
