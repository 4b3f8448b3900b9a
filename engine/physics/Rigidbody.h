#pragma once
// A body that the physics step moves (gravity, contacts, velocity), or, when kinematic, one that
// code or animation moves through its transform while it still pushes bodies and meets
// triggers. The body's shape is the first solid collider on its object (the first trigger when
// there is no solid one); further colliders on the object and colliders on its descendants
// follow the object and count as attached to this body. Without any collider a Rigidbody
// has nothing to simulate. Which body a collider rides on is settled when the collider joins
// the world and whenever a Rigidbody at or above it switches on or off (not on re-parenting).
//
// The fields may be changed at any time; they take effect at the next physics step.
#include "engine/scene/Registry.h"

namespace engine {

struct PhysicsEntry;

class Rigidbody : public Component {
  public:
    float mass = 1;
    float drag = 0;  // per second: the speed falls by a factor e^-drag each second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // degrees per second about each world axis
    void setAngularVelocity(const Vec3& degreesPerSecond);
    // A force (mass × acceleration) acting through the next physics step; an impulse changes
    // the velocity at once.
    void addForce(const Vec3& force);
    void addImpulse(const Vec3& impulse);
    bool isSleeping() const;
    void wakeUp();
    // True while the physics world simulates this body (it has a shape and is active).
    bool isSimulated() const { return primary_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<Rigidbody>& f) {
        f.field("mass", &Rigidbody::mass)
            .field("drag", &Rigidbody::drag)
            .field("angularDrag", &Rigidbody::angularDrag)
            .field("useGravity", &Rigidbody::useGravity)
            .field("isKinematic", &Rigidbody::isKinematic)
            .field("freezeRotation", &Rigidbody::freezeRotation);
    }

  private:
    friend struct PhysicsImpl;
    struct Applied {
        float mass = -1, drag = -1, angularDrag = -1;
        bool useGravity = true, isKinematic = false, freezeRotation = false;
    };
    PhysicsEntry* primary_ = nullptr;  // the collider whose body carries the mass
    bool live_ = false;                // between onEnable and onDisable
    Applied applied_;
    Vec3 pendingVelocity_{0}, pendingAngular_{0};
    bool refused(const char* what, const Vec3& v);
    bool warnedInput_ = false;
};

}  // namespace engine
