/*
 * Switches the locked-gate message on trigger entry and exit; no count of zones is kept, so any
 * "Gate" exit hides it.
 */
#include "game/world/GateIsClosedText.h"

#include "engine/physics/Collider.h"
#include "game/state/GameNames.h"
#include "game/world/WorldSwitches.h"

namespace game {

void GateIsClosedText::onTriggerEnter(engine::Collider& other) {
    if (other.gameObject().compareTag(tags::Gate)) setShown(gateIsLockedText, true);
}

void GateIsClosedText::onTriggerExit(engine::Collider& other) {
    if (other.gameObject().compareTag(tags::Gate)) setShown(gateIsLockedText, false);
}

ENGINE_COMPONENT(GateIsClosedText)

}  // namespace game
