/*
 * When a collider tagged as Vorrelle enters this volume, calls Teleportaway() on the assigned
 * NPCMovement; anything with another tag is ignored, and a missing reference only logs a warning.
 */
#include "game/health/SafeFallScript.h"

#include "engine/physics/Collider.h"
#include "game/monster/NPCMovement.h"
#include "game/state/GameNames.h"

namespace game {

void SafeFallScript::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag(tags::vorrelle)) return;
    if (vorrelleScript)
        vorrelleScript->Teleportaway();
    else
        engine::Log::warning("SafeFallScript: no vorrelleScript set; Vorrelle keeps falling");
}

void SafeFallScript::describe(engine::Fields<SafeFallScript>& f) {
    f.field("vorrelleScript", &SafeFallScript::vorrelleScript);
}

ENGINE_COMPONENT(SafeFallScript)

}  // namespace game
