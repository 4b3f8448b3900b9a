/*
 * Starts appear when the player enters, which plays the scare and later removes the figure.
 */
#include "game/events/VorrelleDoor.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void VorrelleDoor::onTriggerEnter(engine::Collider& other) {
    if (scare::entered(other, tags::Player)) startSequence(appear());
}

engine::Sequence VorrelleDoor::appear() {
    scare::cue(soundHolder, &PlaySounds::inDoor, "VorrelleDoor");
    scare::playClip(animationHolder, "", "VorrelleDoor");
    // Sound and clip are started before this, because the removal may end the run.
    scare::remove(trigger);
    co_await engine::wait(kFigureSeconds);
    scare::remove(animationHolder);
}

ENGINE_COMPONENT(VorrelleDoor)

}  // namespace game
