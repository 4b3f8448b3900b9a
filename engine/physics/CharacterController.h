#pragma once
// An upright capsule moved by code with collide-and-slide: walls stop it and it slides along
// them, it climbs steps and stairs up to stepOffset, walks slopes up to slopeLimit and slides
// down steeper ones. Moves are swept, so no frame time lets it pass through a wall. It stays in
// the physics world as a kinematic shape: triggers see it, ray casts hit it, bodies bump it.
// Changes to center, radius and height take effect at the next move.
#include <functional>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// Something the capsule touched during a move.
struct ControllerHit {
    Ref<Collider> collider;
    GameObject* gameObject = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    Vec3 moveDirection{0};
    float moveLength = 0;
};

enum CollisionFlags : unsigned {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

class CharacterController : public Collider {
  public:
    Vec3 center{0};
    float radius = 0.5f;
    float height = 2;
    float slopeLimit = 45;  // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.02f;  // gap kept from surfaces

    // Moves by a displacement with collision; returns the CollisionFlags met.
    unsigned move(const Vec3& displacement);
    // Moves at a horizontal speed (y ignored) for this frame's time, falling under the world's
    // gravity while not grounded; returns isGrounded().
    bool simpleMove(const Vec3& speed);

    bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    unsigned collisionFlags() const { return flags_; }
    // Actual displacement of the last move ÷ the frame time at that move.
    Vec3 velocity() const { return velocity_; }
    // What the last move touched, each collider once, in the order met.
    const std::vector<ControllerHit>& hits() const { return hits_; }
    // Called after each move for each of hits().
    std::vector<std::function<void(const ControllerHit&)>> hitListeners;

    // World-space centre of the capsule.
    Vec3 worldCenter() const;

    ColliderShape shape() const override;

    static void describe(Fields<CharacterController>& f) {
        f.field("center", &CharacterController::center)
            .field("radius", &CharacterController::radius)
            .field("height", &CharacterController::height)
            .field("slopeLimit", &CharacterController::slopeLimit)
            .field("stepOffset", &CharacterController::stepOffset)
            .field("skinWidth", &CharacterController::skinWidth);
    }

  private:
    friend struct PhysicsImpl;
    unsigned flags_ = 0;
    Vec3 velocity_{0};
    Vec3 fallVelocity_{0};
    bool warnedMotion_ = false;
    std::vector<ControllerHit> hits_;
    bool warnedOutside_ = false;
};

}  // namespace engine
