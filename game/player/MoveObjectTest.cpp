/*
 * Turns touches that began this frame into rays from the main camera and starts the clip on a
 * kloss-tagged object that a ray hits within reach.
 */
#include "game/player/MoveObjectTest.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/state/GameNames.h"

namespace game {

void MoveObjectTest::update() {
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.phase != engine::TouchPhase::Began) continue;
        const engine::Camera* cam = engine::Camera::main();
        // Without a main camera no touch can become a ray, so the whole pass ends, not just this
        // touch.
        if (!cam) return;
        const engine::Ray ray = cam->screenPointToRay(t.position);
        auto hit = engine::raycast(ray.origin, ray.direction, kReach);
        if (!hit || !hit->gameObject->compareTag(tags::kloss)) continue;
        if (auto* anim = hit->gameObject->getComponent<engine::Animation>()) anim->play(kClip);
    }
}

ENGINE_COMPONENT(MoveObjectTest)

}  // namespace game
