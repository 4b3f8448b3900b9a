/*
 * Removes the object linked as trigger when the player enters; its own object stays in place.
 */
#include "game/events/TriggerDestroyer.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void TriggerDestroyer::onTriggerEnter(engine::Collider& other) {
    if (scare::entered(other, tags::Player)) scare::remove(trigger);
}

ENGINE_COMPONENT(TriggerDestroyer)

}  // namespace game
