/*
 * Each update turns the stick's direction into a horizontal world direction, scales it by the
 * stronger stick axis, adds the fall and moves the character once. The same axis test picks the
 * head-bob pace. The footstep component is told twice: before the move from the stick, and after
 * it from the speed the controller reports, which is the value that stands until the next update.
 */
#include "game/player/FPSControllerNEW.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "game/player/FootStepScript2.h"
#include "game/state/GameNames.h"

namespace game {
using engine::Vec2;
using engine::Vec3;

void FPSControllerNEW::awake() {
    thisTransform = &transform();
    character = getComponent<engine::CharacterController>();
}

// The spawn point is looked up once every object of the scene exists, whatever their order in
// the scene file.
void FPSControllerNEW::start() {
    // Without a spawn object the player stays where the scene placed it.
    if (engine::GameObject* spawn = engine::find(objects::PlayerSpawn))
        thisTransform->setPosition(spawn->transform().position());
}

// Changes the clip's playback speed only; starting it is left to FootStepScript2::walk().
void FPSControllerNEW::setHeadBobSpeed(float speed) {
    if (auto* anim =
            headBobAnimHolder ? headBobAnimHolder->getComponent<engine::Animation>() : nullptr)
        anim->state(clips::HeadBobAnimation).speed = speed;
}

void FPSControllerNEW::update() {
    if (!character) {
        if (!warned_)
            engine::Log::warning("FPSControllerNEW on ", gameObject().path(),
                                 " has no CharacterController");
        warned_ = true;
        return;
    }
    FootStepScript2* footsteps =
        footstepScriptHolder ? footstepScriptHolder->getComponent<FootStepScript2>() : nullptr;
    const Vec2 d = joystick ? joystick->inputDir : Vec2(0);
    const float dt = engine::Time::deltaTime();
    const engine::Physics* physics = engine::Physics::current();
    const Vec3 g = physics ? physics->gravity() : engine::Physics::kDefaultGravity;

    // World direction, from the rotation as it was before the body is set upright.
    Vec3 m = thisTransform->transformDirection(Vec3(d.x, 0, d.y));
    const Vec3 e = thisTransform->eulerAngles();
    // Keeps the heading and drops pitch and roll.
    thisTransform->setEulerAngles(Vec3(0, e.y, 0));

    m.y = 0;
    // Normalising after the flattening makes speed depend on the stick, not on how far the body
    // was tilted. The threshold keeps a centred stick from dividing by zero.
    m = glm::length(m) > kMinDirection ? glm::normalize(m) : Vec3(0);

    const float ax = std::abs(d.x), ay = std::abs(d.y);
    if (ay > ax) {
        if (footsteps) {
            footsteps->walk();
            footsteps->isWalking = true;
        }
        // A slight backward pull still counts as forward pace.
        if (d.y > -0.3f && d.y < 0.4f) {
            m *= forwardSpeed * ay;
            setHeadBobSpeed(kSlowBob);
        } else if (d.y >= 0.4f && d.y < 0.8f) {
            // The direction keeps its sideways part while the forward axis alone sets the speed: a
            // stick at (0.3, 0.5) moves diagonally at 4 * 0.5 = 2.
            m *= forwardSpeed * ay;
            setHeadBobSpeed(kMediumBob);
        } else if (d.y >= 0.8f && d.y < 1.5f) {
            m *= forwardSpeed * ay;
            setHeadBobSpeed(kFullBob);
        } else if (d.y > -1.5f && d.y < -0.3f) {
            m *= backwardSpeed * ay;
            setHeadBobSpeed(kSlowBob);
        }
    } else if (ay < ax) {
        // Sideways pull dominates: (0.5, 0.3) moves at 1 * 0.5 = 0.5.
        m *= sidestepSpeed * ax;
        setHeadBobSpeed(kMediumBob);
    }

    if (!character->isGrounded()) {
        velocity.y += g.y * dt;
        m.x *= inAirMultiplier;
        m.z *= inAirMultiplier;
    }
    // Gravity is also added as a constant downward speed, on top of the gathered fall speed, so a
    // grounded capsule is pressed down as well.
    character->move(dt * (m + velocity + g));
    // Landing clears the fall speed; otherwise the next fall would start with it.
    if (character->isGrounded()) velocity = Vec3(0);

    const Vec3 moved = character->velocity();
    if (footsteps) footsteps->isWalking = glm::length(Vec2(moved.x, moved.z)) > 0;
}

ENGINE_COMPONENT(FPSControllerNEW)

}  // namespace game
