/*
 * Polls the door's own animation until "openDoor" is playing, then latches, untags the door and
 * opens a two-second moving window. Trigger contacts read that window to decide whether door and
 * visitor collide.
 */
#include "game/world/DoorOpenClosed.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "game/state/GameNames.h"

namespace game {
namespace {
engine::Collider* firstCollider(const engine::GameObject& o) {
    return o.getComponent<engine::Collider>();
}
}  // namespace

void DoorOpenClosed::update() {
    if (doorOpen) return;
    auto* anim = getComponent<engine::Animation>();
    if (!anim || !anim->isPlaying("openDoor")) return;
    doorOpen = true;
    DoorMoving = true;
    gameObject().setTag(tags::Untagged);
    startSequence(timerDooropen());
}

engine::Sequence DoorOpenClosed::timerDooropen() {
    co_await engine::wait(kMovingSeconds);
    DoorMoving = false;
}

void DoorOpenClosed::onTriggerEnter(engine::Collider& other) {
    // While the door moves, only the player's contact counts and collision is switched off. Once
    // it rests, passThrough is false, so the next entry by anyone switches collision with the door
    // back on.
    const bool passThrough = DoorMoving && other.gameObject().compareTag(tags::Player);
    if (DoorMoving && !passThrough) return;
    engine::Collider* door = firstCollider(gameObject());
    engine::Collider* body = firstCollider(other.gameObject());
    if (!door || !body || door == body) return;
    engine::ignoreCollision(*door, *body, passThrough);
}

ENGINE_COMPONENT(DoorOpenClosed)

}  // namespace game
