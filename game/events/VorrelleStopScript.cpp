/*
 * Hides vorrelleActive when the player enters, then calls Teleportaway on the linked script.
 */
#include "game/events/VorrelleStopScript.h"

#include "game/events/ScareSupport.h"
#include "game/monster/NPCMovement.h"
#include "game/state/GameNames.h"

namespace game {

void VorrelleStopScript::onTriggerEnter(engine::Collider& other) {
    if (!scare::entered(other, tags::Player)) return;
    scare::setShown(vorrelleActive, false);
    // The script is a link of its own, so without it the object above is still hidden and only the
    // sending away is left out.
    if (vorrelleScript)
        vorrelleScript->Teleportaway();
    else
        engine::Log::warning(
            "VorrelleStopScript: no vorrelleScript set; Vorrelle is not sent away");
}

void VorrelleStopScript::describe(engine::Fields<VorrelleStopScript>& f) {
    f.field("vorrelleActive", &VorrelleStopScript::vorrelleActive)
        .field("vorrelleScript", &VorrelleStopScript::vorrelleScript);
}

ENGINE_COMPONENT(VorrelleStopScript)

}  // namespace game
