/*
 * When the player enters, stores this floor's height, -2.152, in the teleportPositionY of
 * vorrelleScript. Only that number changes here; without a linked script a warning is logged and
 * nothing is stored.
 */
#include "game/events/VorrelleUpperFloor.h"

#include "game/events/ScareSupport.h"
#include "game/monster/NPCMovement.h"
#include "game/state/GameNames.h"

namespace game {

void VorrelleUpperFloor::onTriggerEnter(engine::Collider& other) {
    if (!scare::entered(other, tags::Player)) return;
    if (vorrelleScript)
        vorrelleScript->teleportPositionY = kFloorHeight;
    else
        engine::Log::warning("VorrelleUpperFloor: no vorrelleScript set");
}

void VorrelleUpperFloor::describe(engine::Fields<VorrelleUpperFloor>& f) {
    f.field("vorrelleScript", &VorrelleUpperFloor::vorrelleScript);
}

ENGINE_COMPONENT(VorrelleUpperFloor)

}  // namespace game
