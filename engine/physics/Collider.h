#pragma once
// Collision shapes. A collider joins the physics world while it is enabled and its object is
// active, and leaves it (ending its contacts) otherwise. Without a Rigidbody on its object or
// an ancestor it is static; the object's scale applies to the shape.
//
// Shape fields are read when the collider joins the world; call refresh() after changing them
// at run time. Placement changes are picked up at the next physics step (or syncTransforms()).
#include <cstdint>
#include <vector>

#include "engine/scene/Registry.h"

namespace engine {

class Physics;
class Rigidbody;
struct PhysicsEntry;

// What a collider asks the physics world to build.
struct ColliderShape {
    enum Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Box;
    Vec3 center{0};
    Vec3 size{1};                                 // box
    float radius = 0.5f;                          // sphere, capsule
    float height = 2;                             // capsule: total, along the local y axis
    const std::vector<Vec3>* vertices = nullptr;  // mesh
    const std::vector<int>* indices = nullptr;    // mesh; empty: vertices are a flat triangle list
};

class Collider : public Component {
  public:
    ~Collider() override;

    bool isTrigger = false;

    // The Rigidbody that moves this collider (on its object or the nearest ancestor), if any.
    Rigidbody* attachedRigidbody() const;
    bool inWorld() const;
    // Rebuilds the shape from the fields (size, radius, mesh, isTrigger ...).
    void refresh();
    // Creation order; trigger and contact events are ordered by it.
    std::uint64_t serial() const { return serial_; }
    // World-space bounds; false while the collider is not in the world.
    bool bounds(Vec3& min, Vec3& max) const;

    void onEnable() override;
    void onDisable() override;

    virtual ColliderShape shape() const = 0;

  protected:
    Collider();
    Physics* physics() const { return physics_; }
    template <class T>
    static void describeCollider(Fields<T>& f) {
        f.field("isTrigger", static_cast<bool T::*>(&Collider::isTrigger));
    }

  private:
    friend class Physics;
    friend struct PhysicsImpl;
    PhysicsEntry* entry_ = nullptr;
    Physics* physics_ = nullptr;
    std::uint64_t serial_;
};

class BoxCollider : public Collider {
  public:
    Vec3 center{0};
    Vec3 size{1};
    ColliderShape shape() const override;
    static void describe(Fields<BoxCollider>& f) {
        describeCollider(f);
        f.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
    }
};

class SphereCollider : public Collider {
  public:
    Vec3 center{0};
    float radius = 0.5f;
    ColliderShape shape() const override;
    static void describe(Fields<SphereCollider>& f) {
        describeCollider(f);
        f.field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
    }
};

// Upright (local y) capsule; height is the total height, at least twice the radius.
class CapsuleCollider : public Collider {
  public:
    Vec3 center{0};
    float radius = 0.5f;
    float height = 2;
    ColliderShape shape() const override;
    static void describe(Fields<CapsuleCollider>& f) {
        describeCollider(f);
        f.field("center", &CapsuleCollider::center)
            .field("radius", &CapsuleCollider::radius)
            .field("height", &CapsuleCollider::height);
    }
};

// A triangle mesh for level geometry: "vertices" (local points) and "indices" (three per
// triangle), or only "vertices" taken three at a time. Both faces of a triangle collide. On a
// moving (non-kinematic) Rigidbody it acts as kinematic. As a trigger it reacts to shapes
// that cross its surface, not to shapes wholly inside.
class MeshCollider : public Collider {
  public:
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    void setMesh(std::vector<Vec3> v, std::vector<int> i);
    ColliderShape shape() const override;
    static void describe(Fields<MeshCollider>& f) {
        describeCollider(f);
        f.field("vertices", &MeshCollider::vertices).field("indices", &MeshCollider::indices);
    }
};

}  // namespace engine
