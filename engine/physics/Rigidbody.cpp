/*
 * Reads and steers a body's motion through the physics library while primary_ leads to a body, and
 * through pending values otherwise. Setters pass their vector to refused() first, then ask
 * simulated() whether there is a dynamic body to act on. Enabling and disabling go to the physics
 * module, or straight into live_ when there is none.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
Physics* physicsOf(const Component& c) {
    World* w = c.gameObject().world();
    return w ? w->module<Physics>() : nullptr;
}
btRigidBody* simulated(PhysicsEntry* e) {
    return e && e->role == Role::Dynamic ? e->rigid() : nullptr;
}
}  // namespace

void Rigidbody::onEnable() {
    if (Physics* p = physicsOf(*this))
        p->impl().bodyChanged(*this, true);
    else
        live_ = true;
}

void Rigidbody::onDisable() {
    if (Physics* p = physicsOf(*this))
        p->impl().bodyChanged(*this, false);
    else
        live_ = false;
}

Vec3 Rigidbody::velocity() const {
    // Wider than simulated(): a body in any role but Static reports its own velocity.
    if (primary_ && primary_->role != Role::Static)
        return toVec(primary_->rigid()->getLinearVelocity());
    return pendingVelocity_;
}

// The physics library integrates whatever it is given; an infinity here would spread to every
// body it touches.
bool Rigidbody::refused(const char* what, const Vec3& v) {
    if (isSaneVector(v)) return false;
    // One flag serves every setter, so a component warns once and later bad input is dropped
    // silently.
    if (!warnedInput_)
        Log::warning("Rigidbody on ", gameObject().path(), ": ", what, " (", v.x, ", ", v.y, ", ",
                     v.z, ") refused: not finite or beyond ", kMaxWorldValue);
    warnedInput_ = true;
    return true;
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (refused("velocity", v)) return;
    if (btRigidBody* b = simulated(primary_)) {
        b->setLinearVelocity(toBt(v));
        // Setting a velocity does not wake a sleeping body by itself; a zero velocity lets it
        // sleep on.
        if (sqrMagnitude(v) > 0) b->activate();
        return;
    }
    pendingVelocity_ = v;
}

Vec3 Rigidbody::angularVelocity() const {
    if (primary_ && primary_->role != Role::Static)
        return toVec(primary_->rigid()->getAngularVelocity()) * kRad2Deg;
    return pendingAngular_;
}

void Rigidbody::setAngularVelocity(const Vec3& degreesPerSecond) {
    if (refused("angular velocity", degreesPerSecond)) return;
    if (btRigidBody* b = simulated(primary_)) {
        // The library works in radians: 180 degrees per second becomes about 3.14.
        b->setAngularVelocity(toBt(degreesPerSecond * kDeg2Rad));
        if (sqrMagnitude(degreesPerSecond) > 0) b->activate();
        return;
    }
    pendingAngular_ = degreesPerSecond;
}

void Rigidbody::addForce(const Vec3& force) {
    if (refused("force", force)) return;
    if (btRigidBody* b = simulated(primary_)) {
        b->applyCentralForce(toBt(force));
        b->activate();
    }
}

void Rigidbody::addImpulse(const Vec3& impulse) {
    if (refused("impulse", impulse)) return;
    if (btRigidBody* b = simulated(primary_)) {
        b->applyCentralImpulse(toBt(impulse));
        b->activate();
    } else if (mass > 0 && !isKinematic) {
        // With no dynamic body the velocity change is stored: an impulse of 10 on mass 2 adds 5.
        // The mass test keeps the division valid.
        pendingVelocity_ += impulse / mass;
    }
}

bool Rigidbody::isSleeping() const {
    btRigidBody* b = simulated(primary_);
    return b && !b->isActive();
}

void Rigidbody::wakeUp() {
    if (btRigidBody* b = simulated(primary_)) b->activate(true);
}

ENGINE_COMPONENT(Rigidbody)

}  // namespace engine
