/*
 * Connects collider components to the Physics module of their world: enabling queues a collider
 * there, disabling takes it out, and refresh() has its shape rebuilt. physics_ is set from
 * queueing on, while entry_ stays null until the module has built the shape. The shape() overrides
 * copy the fields of their type into the description the module builds from; mesh data goes by
 * pointer, not by copy.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/World.h"

namespace engine {
namespace {
std::uint64_t gNextSerial = 0;

Physics* physicsOf(const Component& c) {
    World* w = c.gameObject().world();
    return w ? w->module<Physics>() : nullptr;
}
}  // namespace

Collider::Collider() : serial_(++gNextSerial) {}

// Ignored pairs are kept by serial and outlast disabling, so even a collider outside the world has
// to reach the module to have its pairs dropped.
Collider::~Collider() {
    if (physics_) {
        physics_->impl().remove(*this);
        physics_->impl().colliderDestroyed(*this);
    } else if (Physics* p = physicsOf(*this)) {
        p->impl().colliderDestroyed(*this);
    }
}

void Collider::onEnable() {
    if (Physics* p = physicsOf(*this)) p->impl().add(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->impl().remove(*this);
}

void Collider::refresh() {
    if (physics_) physics_->impl().refresh(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once built, the module's own answer counts; before that the ancestors are searched.
    if (entry_) return entry_->rigidbody;
    if (dynamic_cast<const CharacterController*>(this)) return nullptr;
    for (const GameObject* g = &gameObject(); g; g = g->parent())
        if (Rigidbody* rb = g->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

bool Collider::inWorld() const {
    // Builds a collider that is still queued, so the answer is right straight after enabling. A
    // rejected mesh stays out.
    if (physics_ && !entry_) physics_->impl().flush();
    return entry_ != nullptr;
}

bool Collider::bounds(Vec3& min, Vec3& max) const {
    if (!inWorld() || !entry_->body) return false;
    btVector3 lo, hi;
    entry_->shape->getAabb(entry_->body->getWorldTransform(), lo, hi);
    min = toVec(lo);
    max = toVec(hi);
    return true;
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Box;
    s.center = center;
    s.size = size;
    return s;
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    return s;
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Mesh;
    s.vertices = &vertices;
    s.indices = &indices;
    return s;
}

void MeshCollider::setMesh(std::vector<Vec3> v, std::vector<int> i) {
    vertices = std::move(v);
    indices = std::move(i);
    refresh();
}

ENGINE_COMPONENT(BoxCollider)
ENGINE_COMPONENT(SphereCollider)
ENGINE_COMPONENT(CapsuleCollider)
ENGINE_COMPONENT(MeshCollider)

}  // namespace engine
