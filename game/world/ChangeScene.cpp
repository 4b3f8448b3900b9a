/*
 * On touching a collider tagged TheEnd, shows the congratulation and hides two other objects;
 * contacts with other colliders are ignored.
 */
#include "game/world/ChangeScene.h"

#include "engine/physics/Collider.h"
#include "game/state/GameNames.h"
#include "game/world/WorldSwitches.h"

namespace game {

void ChangeScene::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag(tags::TheEnd)) return;
    setShown(congratText, true);
    setShown(stopGirl, false);
    setShown(touchArea, false);
}

ENGINE_COMPONENT(ChangeScene)

}  // namespace game
