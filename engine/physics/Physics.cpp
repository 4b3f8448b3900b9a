/*
 * Keeps a Bullet world in step with the engine's colliders and reports contacts back to
 * components. Colliders are queued first and built in batches, each into an entry that owns its
 * shape and Bullet body. A fixed step applies changed settings, pushes moved transforms into
 * Bullet, simulates, writes dynamic poses back to the objects and only then compares the touching
 * pairs with those of the previous step to send exit, enter and stay hooks. Transform versions
 * tell a move made by game code from one the simulation wrote. Pairs are kept sorted by collider
 * serials, and searching and merging depend on that order.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/app/Runtime.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/scene/Startup.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr float kContactOffset = 0.005f;  // solid shapes closer than this are in contact
constexpr float kFriction = 0.6f;
constexpr float kBoxMargin = 0.04f;
constexpr float kMeshMargin = 0;  // flat triangles need none; shapes meeting them bring theirs
// Floor for scaled half extents and radii, so a box of size zero on one axis still gives Bullet a
// shape with some thickness.
constexpr float kMinExtent = 1e-4f;
constexpr size_t kRebalanceAfter = 32;  // shapes added at once

}  // namespace

ENGINE_STARTUP(PhysicsModule) {
    Runtime::addInstaller(10,
                          [](Runtime& rt) { rt.world().addModule(std::make_unique<Physics>()); });
}

namespace {
// Asked again before each hook, because an earlier hook may have deactivated or destroyed the
// object.
bool alive(const GameObject* o) {
    return o && o->activeInHierarchy() && !o->isDestroyed();
}

// Event hooks run one component at a time; a failing one is logged and the rest still hear.
template <class F>
void tellObject(GameObject& o, const char* hook, F&& f) {
    // Goes by index and reads the size afresh every round, since a hook may add components and
    // make the container reallocate, which would break an iterator.
    for (size_t i = 0; i < o.components().size(); ++i) {
        if (!alive(&o)) return;
        Component* c = o.components()[i].get();
        try {
            f(*c);
        } catch (const std::exception& e) {
            Log::warning(c->typeName(), ".", hook, " on ", o.path(), " failed: ", e.what());
        }
    }
}

float maxComponent(const Vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

}  // namespace

// ---- world ----

PhysicsImpl::PhysicsImpl(Physics& o)
    : owner(o), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(toBt(gravity));
    // Static shapes keep their bounds until they are moved (sync does that).
    world.setForceUpdateAllAabbs(false);
}

// Colliders and Rigidbodies may outlive this world, so their pointers into it are cleared. Bodies
// leave the Bullet world before the entries that own them are freed. Pending colliders have no
// entry yet and need just the one pointer reset.
PhysicsImpl::~PhysicsImpl() {
    for (Collider* c : pending) c->physics_ = nullptr;
    for (auto& e : entries) {
        if (e->body) world.removeCollisionObject(e->body.get());
        e->collider->entry_ = nullptr;
        e->collider->physics_ = nullptr;
    }
    for (Rigidbody* rb : bodies) rb->primary_ = nullptr;
}

// Bullet asks this when two bounds start to overlap, before it makes a pair. A refused pair gets
// no contact points, and so no events either.
bool PhysicsImpl::Filter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                  btBroadphaseProxy* b) const {
    const PhysicsEntry* ea = entryOf(static_cast<btCollisionObject*>(a->m_clientObject));
    const PhysicsEntry* eb = entryOf(static_cast<btCollisionObject*>(b->m_clientObject));
    return ea && eb && impl->wantsPair(*ea, *eb);
}

bool PhysicsImpl::wantsPair(const PhysicsEntry& a, const PhysicsEntry& b) const {
    // Colliders on one object, or riding on one Rigidbody, are parts of the same thing and must
    // not push each other apart.
    if (a.object == b.object) return false;
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
    const bool dynamic = a.role == Role::Dynamic || b.role == Role::Dynamic;
    if (!dynamic) {
        // Only triggers care about shapes that no simulation moves, and only if one side moves.
        if (!a.trigger && !b.trigger) return false;
        // A kinematic trigger against a static wall passes here, while a static trigger against
        // the same wall does not. Two solid shapes with no dynamic side were already turned away
        // above.
        if (a.role == Role::Static && b.role == Role::Static) return false;
    }
    return !isIgnored(a, b);
}

// ---- membership ----

Rigidbody* PhysicsImpl::findBody(const GameObject& o) const {
    // Starts at the object itself, so its own Rigidbody wins over a parent's. One that is not live
    // is skipped and the search goes on upwards.
    for (const GameObject* g = &o; g; g = g->parent())
        if (Rigidbody* rb = g->getComponent<Rigidbody>(); rb && rb->live_) return rb;
    return nullptr;
}

// The collider whose body carries a Rigidbody's mass: the first solid one on its object, or
// the first trigger when there is no solid one.
PhysicsEntry* PhysicsImpl::primaryOf(const Rigidbody& rb) {
    // Follows component order and counts only colliders that already have an entry, so pending
    // ones and those with a refused shape are passed over. Controllers never carry a body's mass.
    // The result is null when nothing qualifies.
    PhysicsEntry* trigger = nullptr;
    for (auto& c : rb.gameObject().components()) {
        auto* col = componentCast<Collider>(c.get());
        if (!col || !col->entry_ || col->entry_->controller) continue;
        if (!col->entry_->trigger) return col->entry_;
        if (!trigger) trigger = col->entry_;
    }
    return trigger;
}

Role PhysicsImpl::roleFor(const PhysicsEntry& e) const {
    if (e.controller) return Role::Kinematic;
    Rigidbody* rb = e.rigidbody;
    if (!rb) return Role::Static;
    // Colliders on child objects follow the Rigidbody as kinematic shapes; just one collider on
    // its own object can be simulated.
    if (rb->isKinematic || e.object != &rb->gameObject() || e.kind == ColliderShape::Mesh)
        return Role::Kinematic;
    // A mesh can be the primary and still be kinematic because of the test above, which is why
    // code that needs a simulated body checks the role of primary_ as well as the pointer.
    return primaryOf(*rb) == &e ? Role::Dynamic : Role::Kinematic;
}

void PhysicsImpl::add(Collider& c) {
    // A set physics_ with a null entry_ means queued, so a second add() before the next flush()
    // does nothing. The shape is read when the collider is built, so field changes made until then
    // still count.
    if (c.entry_ || c.physics_) return;
    c.physics_ = &owner;
    pending.push_back(&c);
}

void PhysicsImpl::flush() {
    if (pending.empty()) return;
    while (!pending.empty()) {
        // The list is moved out first, so a collider queued while this batch is being built lands
        // in the emptied queue and gets its own pass of the loop.
        const auto list = std::move(pending);
        pending.clear();
        for (Collider* c : list) build(*c);
    }
    // Shapes added one by one (a level being loaded) make a lopsided broadphase tree that rays
    // crawl through; rebuild it now, and again once Bullet has moved the new shapes that stay
    // put into its tree of resting shapes (it does so over its next two updates).
    if (addedSinceRebalance >= kRebalanceAfter) {
        broadphase.optimize();
        addedSinceRebalance = 0;
        // Counted down once per step after the simulation, 3 to 2 to 1 to 0, so the second
        // optimize() runs at the end of the third step.
        rebalanceCountdown = 3;
    }
    maybeRebuildTree(false);
}

void PhysicsImpl::build(Collider& c) {
    if (c.entry_) return;
    auto owned = std::make_unique<PhysicsEntry>();
    PhysicsEntry& e = *owned;
    e.collider = &c;
    e.object = &c.gameObject();
    // A copy of the serial lets pairs be matched and ended by number, without going through the
    // collider.
    e.serial = c.serial_;
    e.controller = componentCast<CharacterController>(&c) != nullptr;
    e.trigger = !e.controller && c.isTrigger;
    if (!buildShape(e)) {
        // Clearing physics_ takes the collider out of the queued state, so a later add() can try
        // again with other fields.
        c.physics_ = nullptr;
        return;
    }
    e.rigidbody = e.controller ? nullptr : findBody(*e.object);
    // Position i in `entries` and in `seen` belong to the same entry, and its index equals i.
    // remove() has to keep all three in agreement.
    e.index = entries.size();
    // Must be set before roleFor() below: primaryOf() looks for colliders through entry_, and
    // without it this one could not be found as the primary.
    c.entry_ = &e;
    c.physics_ = &owner;
    entries.push_back(std::move(owned));
    seen.push_back({&e.object->transform(), 0});
    ++addedSinceRebalance;
    e.role = roleFor(e);
    createBody(e);
    addLoose(e);
    moversDirty = true;
    // A new solid collider may take over as a body's shape from a trigger.
    if (e.rigidbody) reassign(e.rigidbody->gameObject());
}

void PhysicsImpl::remove(Collider& c) {
    PhysicsEntry* e = c.entry_;
    if (!e) {
        // Still queued, so there is no body, pair or entry to undo.
        pending.erase(std::remove(pending.begin(), pending.end(), &c), pending.end());
        c.physics_ = nullptr;
        return;
    }
    // Moves the collider's touching pairs to `ended`, from where the next step sends their exit
    // hooks.
    endPairsOf(e->serial);
    Rigidbody* rb = e->rigidbody;
    if (rb && rb->primary_ == e) {
        // The velocity lives in the Bullet body about to be destroyed. It is saved on the
        // Rigidbody, where createBody() picks it up if another collider takes over.
        rb->pendingVelocity_ = rb->velocity();
        rb->pendingAngular_ = rb->angularVelocity();
        rb->primary_ = nullptr;
    }
    destroyBody(*e);
    leaveQueries(*e);
    c.entry_ = nullptr;
    c.physics_ = nullptr;
    // Fills the gap with the last entry instead of shifting the rest. Removing index 1 of 4 puts
    // entry 3 into slot 1, gives it index 1 and drops the last slot. sync() allows for this
    // reordering while it loops.
    const size_t i = e->index;
    if (i + 1 != entries.size()) {
        std::swap(entries[i], entries.back());
        std::swap(seen[i], seen.back());
        entries[i]->index = i;
    }
    entries.pop_back();
    seen.pop_back();
    moversDirty = true;
    // With this collider gone, another one on the object may become the primary and turn dynamic.
    if (rb) reassign(rb->gameObject());
}

void PhysicsImpl::refresh(Collider& c) {
    PhysicsEntry* e = c.entry_;
    if (!e) return;
    // The body goes first because it only borrows the shape, which buildShape() frees and
    // replaces.
    destroyBody(*e);
    e->trigger = !e->controller && c.isTrigger;
    if (!buildShape(*e)) {
        remove(c);
        return;
    }
    e->role = roleFor(*e);
    createBody(*e);
    moversDirty = true;
    if (e->rigidbody) reassign(e->rigidbody->gameObject());
}

void PhysicsImpl::bodyChanged(Rigidbody& rb, bool live) {
    if (live) {
        if (std::find(bodies.begin(), bodies.end(), &rb) == bodies.end()) bodies.push_back(&rb);
        // Recorded here so that applyBodySettings() does not take the present value for a change
        // and reassign once more.
        rb.applied_.isKinematic = rb.isKinematic;
    } else {
        if (rb.primary_) {
            // Saved while primary_ still leads to the simulated body; a later body of this
            // Rigidbody starts with these values.
            rb.pendingVelocity_ = rb.velocity();
            rb.pendingAngular_ = rb.angularVelocity();
        }
        bodies.erase(std::remove(bodies.begin(), bodies.end(), &rb), bodies.end());
        rb.primary_ = nullptr;
    }
    // Has to be set before reassign(), as findBody() accepts only live bodies. When a body goes,
    // its colliders then attach to the next live Rigidbody above or become static.
    rb.live_ = live;
    reassign(rb.gameObject());
}

// Works out again which body each collider at or below `root` rides on, and its role.
void PhysicsImpl::reassign(const GameObject& root) {
    for (auto& owned : entries) {
        PhysicsEntry& e = *owned;
        if (e.object != &root && !e.object->isDescendantOf(root)) continue;
        Rigidbody* rb = e.controller ? nullptr : findBody(*e.object);
        Rigidbody* was = e.rigidbody;
        e.rigidbody = rb;
        const Role role = roleFor(e);
        // An entry whose body and role are unchanged keeps its Bullet object, so its contacts and
        // sleep state are not disturbed.
        if (rb == was && role == e.role) continue;
        e.rigidbody = was;
        // Saves the motion of a dynamic body before it is destroyed, for instance when it turns
        // kinematic, so that it can be restored if it becomes dynamic again.
        if (was && was->primary_ == &e && e.role == Role::Dynamic) {
            was->pendingVelocity_ = was->velocity();
            was->pendingAngular_ = was->angularVelocity();
        }
        destroyBody(e);
        e.rigidbody = rb;
        e.role = role;
        createBody(e);
        moversDirty = true;
    }
    // Done after the loop, when every entry below `root` has its final Rigidbody and role.
    for (Rigidbody* rb : bodies)
        if (&rb->gameObject() == &root || rb->gameObject().isDescendantOf(root))
            rb->primary_ = primaryOf(*rb);
}

// ---- shapes and bodies ----

namespace {
std::string text(const Vec3& v) {
    return Log::concat("(", v.x, ", ", v.y, ", ", v.z, ")");
}

// Puts the shape fields of a collider back to those of `good`.
void restoreShapeFields(Collider& c, const ColliderShape& good) {
    // Writes to the component itself, so the refused value is gone from its fields too. Meshes
    // need no branch: checkShape() names no bad field for them.
    if (auto* b = componentCast<BoxCollider>(&c)) {
        b->center = good.center;
        b->size = good.size;
    } else if (auto* s = componentCast<SphereCollider>(&c)) {
        s->center = good.center;
        s->radius = good.radius;
    } else if (auto* k = componentCast<CapsuleCollider>(&c)) {
        k->center = good.center;
        k->radius = good.radius;
        k->height = good.height;
    } else if (auto* cc = componentCast<CharacterController>(&c)) {
        cc->center = good.center;
        cc->radius = good.radius;
        cc->height = good.height;
    }
}
}  // namespace

// Bullet corrupts its memory on shapes that are not finite or absurdly large, so every shape
// passes here first, whoever set its fields (a scene, --set, a clip, a component). Fields out of
// range go back to those of the last shape built (or the defaults) with a warning; a shape that
// only overflows with its object's scale stays out of the world.
bool PhysicsImpl::checkShape(PhysicsEntry& e) {
    Collider& c = *e.collider;
    ColliderShape s = c.shape();
    std::string field, value, kept;
    auto vec = [&](const char* name, const Vec3& v, const Vec3& good) {
        // Keeps the first bad field only, so one warning is logged however many are wrong.
        if (field.empty() && !isSaneVector(v)) field = name, value = text(v), kept = text(good);
    };
    auto num = [&](const char* name, float v, float good) {
        if (field.empty() && !isSaneValue(v))
            field = name, value = Log::concat(v), kept = Log::concat(good);
    };
    const ColliderShape& good = e.lastGood;
    if (s.kind != ColliderShape::Mesh) vec("center", s.center, good.center);
    if (s.kind == ColliderShape::Box) vec("size", s.size, good.size);
    if (s.kind == ColliderShape::Sphere || s.kind == ColliderShape::Capsule)
        num("radius", s.radius, good.radius);
    if (s.kind == ColliderShape::Capsule) num("height", s.height, good.height);
    if (!field.empty()) {
        Log::warning(c.typeName(), " on ", e.object->path(), ": ", field, " ", value,
                     " refused: not finite or beyond ", kMaxWorldValue, "; it keeps ", kept);
        // Puts back all shape fields, not just the one named. If center was changed and radius is
        // infinite, center returns to its last built value as well.
        restoreShapeFields(c, good);
        // The copy in `s` still holds the refused values and must be read again before the scale
        // checks.
        s = c.shape();
    }
    const Vec3 scale = e.object->transform().lossyScale();
    const Vec3 a = glm::abs(scale);
    // From here on the sizes are tested as buildShape() will use them, with the same axis choices:
    // largest scale for a sphere, larger of x and z for a capsule's radius. A change to one place
    // needs the same change in the other.
    bool fits = isSaneVector(scale) && isSaneVector(s.center * scale);
    switch (s.kind) {
        case ColliderShape::Box:
            fits = fits && isSaneVector(s.size * scale);
            break;
        case ColliderShape::Sphere:
            fits = fits && isSaneValue(s.radius * maxComponent(a));
            break;
        case ColliderShape::Capsule:
            fits =
                fits && isSaneValue(s.radius * std::max(a.x, a.z)) && isSaneValue(s.height * a.y);
            break;
        case ColliderShape::Mesh:
            if (s.vertices)
                for (const Vec3& p : *s.vertices)
                    fits = fits && isSaneVector(p) && isSaneVector(p * scale);
            break;
    }
    if (!fits) {
        Log::warning(c.typeName(), " on ", e.object->path(), ": its shape at scale ", text(scale),
                     " is not finite or beyond ", kMaxWorldValue,
                     "; left out of the physics world");
        return false;
    }
    // Reached only with a shape that passed, so these are values worth going back to. The kind and
    // the mesh pointers are left out because restoreShapeFields() has no use for them.
    e.lastGood.center = s.center;
    e.lastGood.size = s.size;
    e.lastGood.radius = s.radius;
    e.lastGood.height = s.height;
    return true;
}

bool PhysicsImpl::buildShape(PhysicsEntry& e) {
    if (!checkShape(e)) return false;
    const ColliderShape s = e.collider->shape();
    Transform& t = e.object->transform();
    const Vec3 scale = t.lossyScale();
    const Vec3 a = glm::abs(scale);
    e.scale = scale;
    e.kind = s.kind;
    // The scale keeps its sign here, so a mirrored object has its shape on the mirrored side. The
    // offset is in the object's rotated frame but already in world units: center (0, 1, 0) at
    // scale 2 gives (0, 2, 0).
    e.offset = s.center * scale;
    e.meshArrays.reset();
    // No body may still use the old shape at this point, so callers that rebuild destroy the body
    // first.
    e.shape.reset();
    switch (s.kind) {
        case ColliderShape::Box: {
            // Bullet takes half extents. Size (2, 0, 1) at scale 1 becomes (1, 0.0001, 0.5).
            e.half = glm::max(glm::abs(s.size * scale) * 0.5f, Vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(toBt(e.half));
            // The margin lies inside the box, so it must stay well below the thinnest half extent.
            // A half extent of 0.05 gives 0.0125, while one of 0.16 or more gets the full 0.04.
            box->setMargin(
                std::min(kBoxMargin, 0.25f * std::min(e.half.x, std::min(e.half.y, e.half.z))));
            e.shape = std::move(box);
            break;
        }
        case ColliderShape::Sphere:
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,
            // 3, 2) becomes 1.5.
            e.radius = std::max(std::abs(s.radius) * maxComponent(a), kMinExtent);
            e.shape = std::make_unique<btSphereShape>(e.radius);
            break;
        case ColliderShape::Capsule: {
            e.radius = std::max(std::abs(s.radius) * std::max(a.x, a.z), kMinExtent);
            // Total height cannot be less than the two round ends. Bullet wants the distance
            // between the centres of those ends instead: radius 0.5 and height 2 give a segment of
            // 1, and height 0.5 is raised to 1, leaving a segment of 0, a ball.
            const float h = std::max(std::abs(s.height) * a.y, 2 * e.radius);
            e.segmentHalf = 0.5f * (h - 2 * e.radius);
            e.shape = std::make_unique<btCapsuleShape>(e.radius, 2 * e.segmentHalf);
            break;
        }
        case ColliderShape::Mesh: {
            static const std::vector<Vec3> none;
            static const std::vector<int> noIndices;
            const auto& v = s.vertices ? *s.vertices : none;
            const auto& idx = s.indices ? *s.indices : noIndices;
            std::string problem;
            if (v.empty())
                problem = "it has no vertices";
            else if (idx.empty() && v.size() % 3 != 0)
                problem = "without indices the vertex count must be a multiple of 3, got " +
                          std::to_string(v.size());
            else if (idx.size() % 3 != 0)
                problem =
                    "the index count must be a multiple of 3, got " + std::to_string(idx.size());
            // Bullet does not check indices and would read outside the vertex array. The loop ends
            // at the first bad one.
            for (size_t i = 0; i < idx.size() && problem.empty(); ++i)
                if (idx[i] < 0 || static_cast<size_t>(idx[i]) >= v.size())
                    problem = "index " + std::to_string(idx[i]) + " is outside the " +
                              std::to_string(v.size()) + " vertices";
            if (!problem.empty()) {
                Log::warning("MeshCollider on ", e.object->path(),
                             " left out of the physics world: ", problem);
                return false;
            }
            e.meshVertices.clear();
            e.meshVertices.reserve(v.size() * 3);
            for (const Vec3& p : v) {
                // Scale is baked into the points, which is why sync() rebuilds the shape when the
                // object's scale changes.
                const Vec3 q = p * scale;
                e.meshVertices.insert(e.meshVertices.end(), {q.x, q.y, q.z});
            }
            e.meshIndices = idx;
            // Without indices the points are taken in order, three to a triangle, so the index
            // list becomes 0, 1, 2 and so on.
            if (e.meshIndices.empty())
                for (size_t i = 0; i < v.size(); ++i) e.meshIndices.push_back(static_cast<int>(i));
            // Bullet keeps pointers to these arrays rather than copies, so the entry owns both and
            // they must not be touched while the shape exists. The strides are in bytes, three
            // ints to a triangle and three floats to a vertex.
            e.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(e.meshIndices.size() / 3), e.meshIndices.data(),
                3 * static_cast<int>(sizeof(int)), static_cast<int>(v.size()),
                e.meshVertices.data(), 3 * static_cast<int>(sizeof(float)));
            auto mesh = std::make_unique<btBvhTriangleMeshShape>(e.meshArrays.get(), true, true);
            // The two flags ask for quantized bounds and for the triangle tree to be built at
            // once. The tree is made from the present points, so new points need a new shape.
            mesh->setMargin(kMeshMargin);
            e.shape = std::move(mesh);
            e.offset = Vec3(0);
            break;
        }
    }
    return true;
}

btTransform PhysicsImpl::placement(const PhysicsEntry& e) const {
    const Transform& t = e.object->transform();
    const Quat r = t.rotation();
    // The offset turns with the object. At (0, 5, 0) with offset (0, 1, 0) and a quarter turn
    // about z, the shape's centre is at (-1, 5, 0).
    const Vec3 p = t.position() + r * e.offset;
    // Sane local values may still overflow through the parents' scales.
    if (!isSaneVector(p) || !isSaneVector(Vec4(r.x, r.y, r.z, r.w))) {
        // Warns once per entry, since a bad placement may be met again at every move.
        if (!e.warnedPlacement)
            Log::warning(e.collider->typeName(), " on ", e.object->path(), ": world position ",
                         text(p), " is not finite or beyond ", kMaxWorldValue,
                         "; its body stays where it was");
        e.warnedPlacement = true;
        return e.body ? e.body->getWorldTransform() : btTransform::getIdentity();
    }
    // A controller's capsule stays upright whatever way its object faces.
    return btTransform(e.controller ? btQuaternion::getIdentity() : toBt(r), toBt(p));
}

void PhysicsImpl::createBody(PhysicsEntry& e) {
    ++shapeGeneration;
    if (e.treeItem >= 0) moved(e);  // its bounds or role may have changed
    const btTransform t = placement(e);
    // Expects a built shape, a settled role and no body left in the world. Static shapes are plain
    // collision objects, because they need neither mass nor velocity.
    if (e.role == Role::Static) {
        auto co = std::make_unique<btCollisionObject>();
        co->setCollisionShape(e.shape.get());
        co->setWorldTransform(t);
        co->setCollisionFlags(co->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
        co->setFriction(kFriction);
        e.body = std::move(co);
    } else if (e.role == Role::Kinematic) {
        // Mass 0 makes Bullet flag the body as static, so that flag is cleared below when the
        // kinematic one is set. It is still a rigid body so that Bullet can give it a velocity
        // from its moves.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, e.shape.get());
        info.m_startWorldTransform = t;
        info.m_friction = kFriction;
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
        e.body = std::move(rb);
    } else {
        Rigidbody& src = *e.rigidbody;
        // Bullet reads mass 0 as immovable, so zero and negative masses become a tiny positive
        // one.
        const float mass = std::max(src.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        e.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.shape.get(), inertia);
        info.m_startWorldTransform = t;
        info.m_friction = kFriction;
        auto rb = std::make_unique<btRigidBody>(info);
        // Fast small bodies are swept so that they do not pass through thin walls.
        float size = e.radius;
        if (e.kind == ColliderShape::Box) size = std::min(e.half.x, std::min(e.half.y, e.half.z));
        // Sweeping starts once a step moves the body further than this. For a sphere of radius 0.5
        // that is 0.25, and the swept sphere also has radius 0.25, small enough to stay inside the
        // shape.
        rb->setCcdMotionThreshold(size * 0.5f);
        rb->setCcdSweptSphereRadius(size * 0.5f);
        // Carries on the motion saved from an earlier body, or the velocity set before there was
        // one. Angular velocity is kept in degrees on the Rigidbody and in radians in Bullet.
        rb->setLinearVelocity(toBt(src.pendingVelocity_));
        rb->setAngularVelocity(toBt(src.pendingAngular_ * kDeg2Rad));
        e.body = std::move(rb);
    }
    // Contacts are still found, which the trigger events need, but the solver applies no force for
    // them.
    if (e.trigger)
        e.body->setCollisionFlags(e.body->getCollisionFlags() |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Must come before the body is added: the pair filter finds the entry through this pointer and
    // refuses objects without one.
    e.body->setUserPointer(&e);
    if (btRigidBody* rb = e.rigid()) {
        // Bullet works out no velocity for a sleeping kinematic body, so these are kept from
        // falling asleep.
        if (e.role == Role::Kinematic) rb->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(rb);
        if (e.role == Role::Dynamic) {
            // Blank applied values make applyBodySettings() set everything on the new body.
            // isKinematic is filled in so that it does not call reassign() from here, and primary_
            // is set because it finds the body through it.
            e.rigidbody->applied_ = {};
            e.rigidbody->applied_.isKinematic = e.rigidbody->isKinematic;
            e.rigidbody->primary_ = &e;
            // Runs after addRigidBody(), which gives the body the world's gravity and would undo
            // useGravity being off.
            applyBodySettings(*e.rigidbody);
        }
    } else {
        world.addCollisionObject(e.body.get());
        // Bullet skips contact work for a pair when both sides are inactive, so a body asleep on a
        // static floor costs little.
        e.body->setActivationState(ISLAND_SLEEPING);
    }
    // Marks the transform as already seen, so the next sync() does not place the new body a second
    // time.
    seenVersion(e) = e.object->transform().worldVersion();
}

void PhysicsImpl::destroyBody(PhysicsEntry& e) {
    if (!e.body) return;
    ++shapeGeneration;
    world.removeCollisionObject(e.body.get());
    e.body.reset();
}

void PhysicsImpl::placeAt(PhysicsEntry& e, const btTransform& t) {
    e.body->setWorldTransform(t);
    // The world does not refresh the bounds of resting shapes by itself, so without this a moved
    // shape would be looked for at its old place.
    world.updateSingleAabb(e.body.get());
}

void PhysicsImpl::applyBodySettings(Rigidbody& rb) {
    Rigidbody::Applied& a = rb.applied_;
    // A change here means another role and so a new body. The new value is stored first;
    // createBody() then calls back to set the other values if the body comes out dynamic, and that
    // call finds no further change.
    if (rb.isKinematic != a.isKinematic) {
        a.isKinematic = rb.isKinematic;
        reassign(rb.gameObject());
        return;
    }
    PhysicsEntry* e = rb.primary_;
    // Settings changed while nothing is simulated are not lost: createBody() applies the current
    // ones when the body becomes dynamic.
    if (!e || e->role != Role::Dynamic) return;
    btRigidBody* b = e->rigid();
    const bool fresh = a.mass < 0;  // just built: apply everything
    bool changed = false;
    if (rb.mass != a.mass) {
        changed = true;
        a.mass = rb.mass;
        const float mass = std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        e->shape->calculateLocalInertia(mass, inertia);
        b->setMassProps(mass, inertia);
        // setMassProps() changes only the local inertia; the world-space tensor that the solver
        // uses has to be worked out again.
        b->updateInertiaTensor();
    }
    if (fresh || rb.drag != a.drag || rb.angularDrag != a.angularDrag) {
        changed = true;
        a.drag = rb.drag;
        a.angularDrag = rb.angularDrag;
        // Bullet multiplies velocity by (1 - damping) to the power of the time passed, so this
        // form gives a decay of exp(-drag * t) at any step length. Drag 1 gives damping 0.632 and
        // leaves about 37% of the speed after one second. Negative drag counts as 0.
        b->setDamping(1 - std::exp(-std::max(rb.drag, 0.0f)),
                      1 - std::exp(-std::max(rb.angularDrag, 0.0f)));
    }
    if (fresh || rb.useGravity != a.useGravity) {
        changed = true;
        a.useGravity = rb.useGravity;
        if (rb.useGravity) {
            b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(toBt(gravity));
        } else {
            // Both calls are needed: the flag stops a later change of the world's gravity from
            // reaching this body, and the zero vector removes the gravity it already has.
            b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(btVector3(0, 0, 0));
        }
    }
    if (fresh || rb.freezeRotation != a.freezeRotation) {
        changed = true;
        a.freezeRotation = rb.freezeRotation;
        b->setAngularFactor(rb.freezeRotation ? 0 : 1);
        // The factor blocks new spin but leaves the present one, which has to be stopped
        // separately.
        if (rb.freezeRotation) b->setAngularVelocity(btVector3(0, 0, 0));
    }
    // A sleeping body would not react to its new settings; one just built is awake already.
    if (changed && !fresh) b->activate();
}

// ---- pairs ----

void PhysicsImpl::endPairsOf(std::uint64_t serial) {
    // Closes the gaps in place and keeps the remaining pairs in their order, as endPair() and
    // collectEvents() need `touching` sorted by key.
    auto keep = touching.begin();
    for (auto it = touching.begin(); it != touching.end(); ++it) {
        if ((*it)->key.lo == serial || (*it)->key.hi == serial)
            ended.push_back(std::move(*it));
        else
            *keep++ = std::move(*it);
    }
    touching.erase(keep, touching.end());
}

void PhysicsImpl::endPair(const PairKey& key) {
    // A binary search, valid because `touching` is sorted. A pair that is not touching is left
    // alone, so no exit hook is made up for it.
    auto it = std::lower_bound(
        touching.begin(), touching.end(), key,
        [](const std::shared_ptr<TouchPair>& p, const PairKey& k) { return p->key < k; });
    if (it == touching.end() || !((*it)->key == key)) return;
    ended.push_back(std::move(*it));
    touching.erase(it);
}

void PhysicsImpl::colliderDestroyed(Collider& c) {
    for (auto it = ignored.begin(); it != ignored.end();)
        it = (it->lo == c.serial_ || it->hi == c.serial_) ? ignored.erase(it) : std::next(it);
}

// ---- step ----

void PhysicsImpl::refreshMovers() {
    // The list holds plain pointers, so whatever adds, removes or changes the role of an entry has
    // to set moversDirty.
    if (!moversDirty) return;
    movers.clear();
    for (auto& e : entries)
        if (e->role != Role::Static) movers.push_back(e.get());
    moversDirty = false;
}

void PhysicsImpl::wakeBodiesNear(const btCollisionObject& moved, const btVector3& oldMin,
                                 const btVector3& oldMax) {
    btVector3 lo = moved.getBroadphaseHandle()->m_aabbMin,
              hi = moved.getBroadphaseHandle()->m_aabbMax;
    // Joins the bounds before and after the move, so that bodies resting on a floor that was
    // pulled away wake up as well as those it now reaches.
    lo.setMin(oldMin);
    hi.setMax(oldMax);
    refreshMovers();
    for (PhysicsEntry* e : movers) {
        if (e->role != Role::Dynamic || e->body->isActive()) continue;
        const btBroadphaseProxy* p = e->body->getBroadphaseHandle();
        if (TestAabbAgainstAabb2(lo, hi, p->m_aabbMin, p->m_aabbMax)) e->body->activate();
    }
}

void PhysicsImpl::sync(bool moversOnly) {
    auto one = [&](PhysicsEntry& e) {
        const unsigned long long v = e.object->transform().worldVersion();
        // An unchanged version means neither the object nor its place in the world moved, which
        // makes this cheap for resting shapes.
        if (v == seenVersion(e)) return;
        seenVersion(e) = v;
        // The shape was built at the old scale, so it is made anew. A simulated body's velocity is
        // saved around the rebuild.
        if (e.object->transform().lossyScale() != e.scale) {
            Rigidbody* rb = e.rigidbody;
            const bool primary = rb && rb->primary_ == &e && e.role == Role::Dynamic;
            if (primary) {
                rb->pendingVelocity_ = rb->velocity();
                rb->pendingAngular_ = rb->angularVelocity();
            }
            destroyBody(e);
            if (!buildShape(e)) {
                remove(*e.collider);
                return;
            }
            createBody(e);
            return;
        }
        const btTransform t = placement(e);
        if (e.role == Role::Static) {
            // Copied before placeAt(), which overwrites the bounds in the broadphase handle.
            const btVector3 oldMin = e.body->getBroadphaseHandle()->m_aabbMin;
            const btVector3 oldMax = e.body->getBroadphaseHandle()->m_aabbMax;
            placeAt(e, t);
            moved(e);
            wakeBodiesNear(*e.body, oldMin, oldMax);
        } else if (e.role == Role::Dynamic) {
            // Moved by code: a teleport that keeps the velocity.
            btRigidBody* rb = e.rigid();
            // The interpolation transform moves along so that Bullet does not relate the new place
            // to the old one. Waking is needed because a sleeping body would hang in the air where
            // it was put.
            rb->setWorldTransform(t);
            rb->setInterpolationWorldTransform(t);
            rb->activate(true);
            world.updateSingleAabb(rb);
        } else {
            placeAt(e, t);  // the step works out the kinematic velocity from the move
        }
    };
    if (moversOnly) {
        // This short pass runs after the simulation. It catches kinematic colliders whose parents
        // were just moved by their dynamic bodies.
        refreshMovers();
        std::vector<PhysicsEntry*> list = spareMovers.take();  // a shape rebuild may change movers
        list.assign(movers.begin(), movers.end());
        for (PhysicsEntry* e : list)
            if (e->role == Role::Kinematic) one(*e);
        spareMovers.giveBack(std::move(list));
        return;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (seen[i].transform->worldVersion() == seen[i].version) continue;
        PhysicsEntry* e = entries[i].get();
        one(*e);
        // Steps back so that the entry now in this slot is looked at too. At slot 0 the unsigned
        // index wraps round and the loop's increment brings it back to 0.
        if (i < entries.size() && entries[i].get() != e)
            --i;  // removed (bad mesh): the last took its place
    }
}

void PhysicsImpl::step() {
    ++stepCount;
    flush();
    // Settings go before sync(), so a switch between kinematic and dynamic has rebuilt the body
    // before transforms are pushed.
    for (size_t i = 0; i < bodies.size(); ++i) applyBodySettings(*bodies[i]);
    sync(false);
    refreshMovers();
    // The solver changes velocities on impact. These copies let the collision hooks report how
    // fast things met, not how they bounced off.
    for (PhysicsEntry* e : movers)
        if (e->role == Role::Dynamic) e->preStepVelocity = toVec(e->rigid()->getLinearVelocity());
    // With 0 as the maximum of substeps Bullet simulates exactly the time given, in one step,
    // without keeping a remainder or interpolating.
    world.stepSimulation(Time::kFixedDeltaTime, 0, Time::kFixedDeltaTime);
    if (rebalanceCountdown > 0 && --rebalanceCountdown == 0) broadphase.optimize();
    refreshMovers();
    for (PhysicsEntry* e : movers) {
        if (e->role != Role::Dynamic || !e->body->isActive()) continue;
        const btTransform& t = e->body->getWorldTransform();
        const Quat q = toQuat(t.getRotation());
        Transform& tr = e->object->transform();
        // The reverse of placement(): a body at (0, 3, 0) with offset (0, 1, 0) and no turn puts
        // its object at (0, 2, 0).
        tr.setPositionAndRotation(toVec(t.getOrigin()) - q * e->offset, q);
        // Without this the next sync() would take the simulation's own result for a teleport by
        // game code and keep the body awake.
        seenVersion(*e) = tr.worldVersion();
    }
    sync(true);
    maybeRebuildTree(false);

    std::vector<std::shared_ptr<TouchPair>> exits = sparePairs[0].take(),
                                             enters = sparePairs[1].take(),
                                             stays = sparePairs[2].take();
    collectEvents(exits, enters, stays);
    // Hooks run only now, with the simulation done and all three lists complete, so one that
    // removes a collider does not disturb the collecting. Exits go out before enters, and enters
    // before stays.
    deliver(exits, 0);
    deliver(enters, 1);
    deliver(stays, 2);
    sparePairs[0].giveBack(std::move(exits));
    sparePairs[1].giveBack(std::move(enters));
    sparePairs[2].giveBack(std::move(stays));
}

namespace {
using Touch = TouchNow;

Vec3 velocityOf(const PhysicsEntry& e) {
    if (e.role == Role::Dynamic) return e.preStepVelocity;
    if (e.role == Role::Kinematic) return toVec(e.rigid()->getLinearVelocity());
    return Vec3(0);
}
}  // namespace

void PhysicsImpl::collectEvents(std::vector<std::shared_ptr<TouchPair>>& exits,
                                std::vector<std::shared_ptr<TouchPair>>& enters,
                                std::vector<std::shared_ptr<TouchPair>>& stays) {
    std::vector<Touch> now = spareTouches.take();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        PhysicsEntry* a = entryOf(m->getBody0());
        PhysicsEntry* b = entryOf(m->getBody1());
        if (!a || !b || a == b) continue;
        const bool trigger = a->trigger || b->trigger;
        // Solids touch slightly before they meet, triggers only when they overlap: at a distance
        // of 0.003 a solid pair counts and a trigger pair does not.
        const float limit = trigger ? 0.0f : kContactOffset;
        bool touchingNow = false;
        for (int p = 0; p < m->getNumContacts() && !touchingNow; ++p)
            touchingNow = m->getContactPoint(p).getDistance() < limit;
        if (!touchingNow) continue;
        // Bullet may list the two bodies either way round. Ordering by serial gives the pair the
        // same key and the same sides in every step.
        if (a->serial > b->serial) std::swap(a, b);
        now.push_back({PairKey(a->serial, b->serial), {a, b}, m});
    }
    std::sort(now.begin(), now.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    // Two colliders may share more than one manifold. Duplicates are neighbours after the sort,
    // and one of them is kept so that each pair gets one event.
    now.erase(std::unique(now.begin(), now.end(),
                          [](const Touch& x, const Touch& y) { return x.key == y.key; }),
              now.end());

    auto fillContacts = [](TouchPair& pair, const Touch& t) {
        pair.contacts.clear();
        pair.velocity[0] = velocityOf(*t.side[0]);
        pair.velocity[1] = velocityOf(*t.side[1]);
        if (pair.trigger) return;
        // Bullet's normal points from its second body to its first. Turning it round when the
        // sides were swapped makes it point from side 1 to side 0 in every stored contact.
        const bool flipped = t.manifold->getBody0() != t.side[0]->body.get();
        for (int p = 0; p < t.manifold->getNumContacts(); ++p) {
            const btManifoldPoint& mp = t.manifold->getContactPoint(p);
            // One near point makes the pair touch, but the manifold may hold others further apart,
            // which are not reported.
            if (mp.getDistance() >= kContactOffset) continue;
            ContactPoint cp;
            cp.point = toVec((mp.getPositionWorldOnA() + mp.getPositionWorldOnB()) * 0.5f);
            cp.normal = toVec(flipped ? -mp.m_normalWorldOnB : mp.m_normalWorldOnB);
            cp.separation = mp.getDistance();
            cp.thisCollider = t.side[0]->collider;
            cp.otherCollider = t.side[1]->collider;
            pair.contacts.push_back(cp);
        }
    };

    std::vector<std::shared_ptr<TouchPair>> next = sparePairs[3].take();
    next.reserve(now.size());
    // Walks two sorted lists together. With keys 1, 2, 4 touching before and 2, 3, 4 now, 1 exits,
    // 2 and 4 stay and 3 enters.
    size_t i = 0;
    for (const Touch& t : now) {
        while (i < touching.size() && touching[i]->key < t.key)
            exits.push_back(std::move(touching[i++]));
        if (i < touching.size() && touching[i]->key == t.key) {
            fillContacts(*touching[i], t);
            // The lists share one pair object, so its `entered` marks last from step to step, and
            // it stays alive during delivery even if a hook ends the pair.
            stays.push_back(touching[i]);
            next.push_back(std::move(touching[i++]));
            continue;
        }
        auto pair = std::make_shared<TouchPair>();
        pair->key = t.key;
        pair->trigger = t.side[0]->trigger || t.side[1]->trigger;
        for (int s = 0; s < 2; ++s) {
            pair->collider[s] = t.side[s]->collider;
            pair->object[s] = t.side[s]->object;
        }
        fillContacts(*pair, t);
        enters.push_back(pair);
        next.push_back(std::move(pair));
    }
    while (i < touching.size()) exits.push_back(std::move(touching[i++]));
    touching.swap(next);
    sparePairs[3].giveBack(std::move(next));  // the pairs left in it were all moved out
    spareTouches.giveBack(std::move(now));
    // Adds pairs cut short by a removal or by ignoreCollision(). A collider switched off and on
    // again between steps can thus give an exit and then an enter in the same step.
    for (auto& p : ended) exits.push_back(std::move(p));
    ended.clear();
    std::stable_sort(exits.begin(), exits.end(),
                     [](const auto& x, const auto& y) { return x->key < y->key; });
}

// `phase` is 0 for exit, 1 for enter and 2 for stay, and picks the hook's name for the log.
void PhysicsImpl::deliver(const std::vector<std::shared_ptr<TouchPair>>& pairs, int phase) {
    static const char* const triggerHooks[] = {"onTriggerExit", "onTriggerEnter", "onTriggerStay"};
    static const char* const contactHooks[] = {"onCollisionExit", "onCollisionEnter",
                                               "onCollisionStay"};
    std::vector<ContactPoint> storage = spareContacts.take();  // for the points handed out
    for (const auto& pair : pairs) {
        for (int side = 0; side < 2; ++side) {
            GameObject* self = pair->object[side].get();
            Collider* other = pair->collider[1 - side].get();
            if (!other || !alive(self)) continue;
            // Marks each side as it hears the enter. An object that was inactive then gets no stay
            // or exit later for a contact it was never told of.
            if (phase == 1)
                pair->entered[side] = true;
            else if (!pair->entered[side])
                continue;
            if (pair->trigger) {
                tellObject(*self, triggerHooks[phase], [&](Component& c) {
                    if (phase == 0)
                        c.onTriggerExit(*other);
                    else if (phase == 1)
                        c.onTriggerEnter(*other);
                    else
                        c.onTriggerStay(*other);
                });
                continue;
            }
            Collision col;
            // Lends the buffer to this Collision and takes it back below, so the contact list
            // keeps its memory instead of allocating for every side.
            col.contacts.swap(storage);
            col.collider = other;
            col.gameObject = &other->gameObject();
            col.rigidbody = other->attachedRigidbody();
            col.thisCollider = pair->collider[side].get();
            // The receiver's velocity minus the other's: an object at rest hit by one moving at
            // (0, -3, 0) gets (0, 3, 0).
            col.relativeVelocity = pair->velocity[side] - pair->velocity[1 - side];
            // An exit has no contact points left to report, so its list stays empty.
            if (phase != 0) {
                col.contacts.assign(pair->contacts.begin(), pair->contacts.end());
                // Each side is shown the contact from its own view, with the normal pointing
                // towards the receiver. Only the copies are turned; the pair keeps the view of
                // side 0.
                if (side == 1)
                    for (ContactPoint& cp : col.contacts) {
                        cp.normal = -cp.normal;
                        std::swap(cp.thisCollider, cp.otherCollider);
                    }
            }
            tellObject(*self, contactHooks[phase], [&](Component& c) {
                if (phase == 0)
                    c.onCollisionExit(col);
                else if (phase == 1)
                    c.onCollisionEnter(col);
                else
                    c.onCollisionStay(col);
            });
            storage.swap(col.contacts);
            storage.clear();
        }
    }
    spareContacts.giveBack(std::move(storage));
}

// ---- module ----

Physics::Physics() : impl_(std::make_unique<PhysicsImpl>(*this)) {}
Physics::~Physics() = default;

Physics* Physics::current() {
    World* w = World::current();
    // Null when there is no current world or it has no physics module, so callers must test the
    // result.
    return w ? w->module<Physics>() : nullptr;
}

Vec3 Physics::gravity() const {
    return impl_->gravity;
}

void Physics::setGravity(const Vec3& g) {
    impl_->setGravity(g);
}

void PhysicsImpl::setGravity(const Vec3& g) {
    gravity = g;
    world.setGravity(toBt(g));
    // Bodies asleep keep the gravity they had; they take the new one here.
    for (Rigidbody* rb : bodies)
        if (rb->primary_ && rb->primary_->role == Role::Dynamic && rb->useGravity) {
            rb->primary_->rigid()->setGravity(toBt(g));
            rb->primary_->body->activate();
        }
}

bool Physics::queriesHitTriggers() const {
    return impl_->hitTriggers;
}
void Physics::setQueriesHitTriggers(bool on) {
    impl_->hitTriggers = on;
}

void Physics::syncTransforms() {
    // Builds queued colliders first, then pushes moved transforms, without simulating or calling
    // hooks. Exit events that arise here wait for the next step.
    impl_->flush();
    impl_->sync(false);
}

size_t Physics::colliderCount() const {
    // Queued colliders are built first so that they count; those whose shape was refused do not.
    impl_->flush();
    return impl_->entries.size();
}

void Physics::fixedStep() {
    impl_->step();
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsImpl& m = *impl_;
    // Queued colliders need their bodies first, or there would be no broadphase handle to work
    // with below.
    m.flush();
    if (&a == &b) return;
    const PairKey key(a.serial(), b.serial());
    btBroadphaseProxy* pa =
        a.entry_ && a.entry_->body ? a.entry_->body->getBroadphaseHandle() : nullptr;
    btBroadphaseProxy* pb =
        b.entry_ && b.entry_->body ? b.entry_->body->getBroadphaseHandle() : nullptr;
    if (ignore) {
        // Asking again for a pair already ignored changes nothing.
        if (!m.ignored.insert(key).second) return;
        m.endPair(key);
        // The filter is consulted only when a pair is made, so one already in the cache has to be
        // taken out by hand.
        if (pa && pb) m.world.getPairCache()->removeOverlappingPair(pa, pb, &m.dispatcher);
    } else {
        // The key is erased before the pair is offered again, because the cache asks the filter,
        // which refuses ignored pairs.
        if (m.ignored.erase(key) == 0) return;
        // The broadphase only looks for new pairs when shapes move: offer this one again.
        if (pa && pb &&
            TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax))
            m.world.getPairCache()->addOverlappingPair(pa, pb);
    }
}

bool Physics::isIgnoringCollision(const Collider& a, const Collider& b) const {
    return impl_->ignored.count(PairKey(a.serial(), b.serial())) != 0;
}

void Physics::sceneLoaded(const nlohmann::json& settings) {
    // Starts from the defaults at each load, so a scene that gives no physics settings does not
    // inherit those of the scene before it.
    Vec3 g = kDefaultGravity;
    bool hitTriggers = false;
    if (settings.is_object() && settings.contains("physics")) {
        const nlohmann::json& p = settings["physics"];
        if (!p.is_object()) {
            Log::warning("Physics settings: \"physics\" must be an object; using the defaults");
        } else {
            std::string unknown;
            for (auto it = p.begin(); it != p.end(); ++it) {
                const nlohmann::json& v = it.value();
                if (it.key() == "gravity") {
                    // Read into a temporary, so an array that fails at its second number leaves
                    // the default gravity whole.
                    Vec3 read;
                    if (v.is_array() && v.size() == 3 && jsonToFloat(v[0], read.x) &&
                        jsonToFloat(v[1], read.y) && jsonToFloat(v[2], read.z) &&
                        isSaneVector(read))
                        g = read;
                    else
                        Log::warning(
                            "Physics settings: \"gravity\" must be [x, y, z] numbers; using the "
                            "default");
                } else if (it.key() == "queriesHitTriggers") {
                    if (v.is_boolean())
                        hitTriggers = v.get<bool>();
                    else
                        Log::warning(
                            "Physics settings: \"queriesHitTriggers\" must be true or false; using "
                            "false");
                } else {
                    // Collects the unknown names, quoted and separated by commas, for one warning
                    // in place of one for each.
                    unknown += (unknown.empty() ? "\"" : ", \"") + it.key() + "\"";
                }
            }
            if (!unknown.empty())
                Log::warning("Physics settings: unknown key(s) ", unknown, " ignored");
        }
    }
    // Goes through the setter so that bodies already in the world take the new gravity and wake
    // up.
    setGravity(g);
    setQueriesHitTriggers(hitTriggers);
}

}  // namespace engine
