/*
 * Starts walkPast when the player enters: the sound and the walking clip begin together, and the
 * figure is removed after kFigureSeconds, whether or not the clip has finished.
 */
#include "game/events/VorrelleWalk.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void VorrelleWalk::onTriggerEnter(engine::Collider& other) {
    if (scare::entered(other, tags::Player)) startSequence(walkPast());
}

engine::Sequence VorrelleWalk::walkPast() {
    scare::cue(soundHolder, &PlaySounds::vorrelleWalk, "VorrelleWalk");
    scare::playClip(animationHolder, kClip, "VorrelleWalk");
    co_await engine::wait(kFigureSeconds);
    scare::remove(animationHolder);
}

ENGINE_COMPONENT(VorrelleWalk)

}  // namespace game
