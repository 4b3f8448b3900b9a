/*
 * When the player enters, stores this floor's height, -5.836, in the teleportPositionY of
 * vorrelleScript. Vorrelle is not moved here, and the value stays until something else writes that
 * field.
 */
#include "game/events/VorrelleDownFloor.h"

#include "game/events/ScareSupport.h"
#include "game/monster/NPCMovement.h"
#include "game/state/GameNames.h"

namespace game {

void VorrelleDownFloor::onTriggerEnter(engine::Collider& other) {
    if (!scare::entered(other, tags::Player)) return;
    if (vorrelleScript)
        vorrelleScript->teleportPositionY = kFloorHeight;
    else
        engine::Log::warning("VorrelleDownFloor: no vorrelleScript set");
}

void VorrelleDownFloor::describe(engine::Fields<VorrelleDownFloor>& f) {
    f.field("vorrelleScript", &VorrelleDownFloor::vorrelleScript);
}

ENGINE_COMPONENT(VorrelleDownFloor)

}  // namespace game
