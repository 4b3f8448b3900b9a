/*
 * Shows both linked objects when the player enters; the trigger stays, so a later entry shows them
 * again.
 */
#include "game/events/VorrelleStartScript.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void VorrelleStartScript::onTriggerEnter(engine::Collider& other) {
    if (!scare::entered(other, tags::Player)) return;
    scare::setShown(vorrelleActive, true);
    scare::setShown(vorrelleVisible, true);
}

ENGINE_COMPONENT(VorrelleStartScript)

}  // namespace game
