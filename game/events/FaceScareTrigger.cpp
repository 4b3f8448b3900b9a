/*
 * A player entering starts a sequence that shows the face, waits, hides it and plays the cue.
 */
#include "game/events/FaceScareTrigger.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void FaceScareTrigger::onTriggerEnter(engine::Collider& other) {
    if (scare::entered(other, tags::Player)) startSequence(flashFace());
}

engine::Sequence FaceScareTrigger::flashFace() {
    scare::setShown(vorrelleFace, true);
    co_await engine::wait(kFaceSeconds);
    scare::setShown(vorrelleFace, false);
    scare::cue(soundHolder, &PlaySounds::faceScare, "FaceScareTrigger");
    // Comes last because the sequence runs on this object and would end with it.
    engine::destroy(gameObject());
}

ENGINE_COMPONENT(FaceScareTrigger)

}  // namespace game
