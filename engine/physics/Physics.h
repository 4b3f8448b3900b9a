#pragma once
// The physics world: a Bullet collision world holding every active collider, stepped once per
// 0.02 s physics step after the components' step hooks:
//   1. placements of static and kinematic colliders that moved are pushed into the world;
//   2. moving bodies advance 0.02 s and their placements are written back to their transforms;
//   3. trigger and contact events are delivered.
//
// Events. A trigger pair fires between a trigger collider and any collider when at least one of
// them moves with a Rigidbody or is a CharacterController (two static colliders never fire);
// a contact pair fires between a moving (non-kinematic) body and any solid collider. Each pair
// gets Enter in the step it starts touching, Stay in each later step, Exit in the step after
// it ends. Within a step all Exits come first, then Enters, then Stays, each group ordered by
// the colliders' creation order; both objects hear each event, the lower-numbered collider's
// first. Messages go to every component of the object, disabled ones included (a trigger volume
// component tests tags, not its own switch), while the object is active and not being destroyed.
//
// Leaving. A collider that is disabled, whose object is deactivated, or that is destroyed ends
// its pairs at once; the Exit is delivered at the next step to each side that had its Enter and
// is active then, and only while the collider it would name still exists: a destroyed partner
// ends its pairs silently, a deactivated one is named in the Exit. A side that is away (or
// being destroyed) hears nothing; coming back starts afresh with an Enter.
//
// Queries see placements as of the last step or controller move (colliders switched on since
// then are seen at once); syncTransforms() pushes placement changes made since then.
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Module.h"

namespace engine {

struct PhysicsImpl;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
    Transform& transform() const { return gameObject->transform(); }
};

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};  // points from the other collider towards this one
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact as one side sees it; everything named "other" is the far side. Exit events carry
// no contact points.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    Collider* thisCollider = nullptr;
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity{0};  // this body's velocity minus the other's, before the step
    Transform& transform() const { return gameObject->transform(); }
};

class Physics : public Module {
  public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kGroundLayer = 8;  // tap-to-walk ground
    static constexpr unsigned kAllLayers = ~0u;
    static constexpr unsigned kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    static constexpr Vec3 kDefaultGravity{0, -9.81f, 0};

    Physics();
    ~Physics() override;

    // The module of World::current(), or null.
    static Physics* current();

    Vec3 gravity() const;
    void setGravity(const Vec3& g);
    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool on);

    // Nearest collider along the ray; colliders the ray starts inside are not hit.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = kInfinity,
                                      unsigned layerMask = kDefaultRaycastLayers) const;
    // Every collider along the ray, nearest first.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = kInfinity,
                                       unsigned layerMask = kDefaultRaycastLayers) const;
    // First collider met going from `from` to `to`.
    std::optional<RaycastHit> linecast(const Vec3& from, const Vec3& to,
                                       unsigned layerMask = kDefaultRaycastLayers) const;
    // A sphere swept along the ray; colliders it starts in are not hit.
    std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance = kInfinity,
                                         unsigned layerMask = kDefaultRaycastLayers) const;
    // Colliders touching the sphere, in creation order.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius,
                                         unsigned layerMask = kAllLayers) const;

    // Stops (or restores) collision and trigger events between two colliders; lasts until
    // switched back or one of them is destroyed.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoringCollision(const Collider& a, const Collider& b) const;

    void syncTransforms();
    size_t colliderCount() const;

    void fixedStep() override;
    // Reads the "physics" object of the scene settings: "gravity" [x, y, z] and
    // "queriesHitTriggers" true/false; settings a scene leaves out take their defaults.
    void sceneLoaded(const nlohmann::json& settings) override;

    PhysicsImpl& impl() { return *impl_; }

  private:
    std::unique_ptr<PhysicsImpl> impl_;
};

// Shorthands acting on the current world (nothing found when it has no physics).
std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                  float maxDistance = Physics::kInfinity,
                                  unsigned layerMask = Physics::kDefaultRaycastLayers);
std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                   float maxDistance = Physics::kInfinity,
                                   unsigned layerMask = Physics::kDefaultRaycastLayers);
std::optional<RaycastHit> linecast(const Vec3& from, const Vec3& to,
                                   unsigned layerMask = Physics::kDefaultRaycastLayers);
std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                     float maxDistance = Physics::kInfinity,
                                     unsigned layerMask = Physics::kDefaultRaycastLayers);
std::vector<Collider*> overlapSphere(const Vec3& center, float radius,
                                     unsigned layerMask = Physics::kAllLayers);
void ignoreCollision(Collider& a, Collider& b, bool ignore = true);

}  // namespace engine
