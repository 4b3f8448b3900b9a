#pragma once
// Shared by the physics sources only: the Bullet world and what it holds for each collider.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/physics/Physics.h"

namespace engine {

inline btVector3 toBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
inline Vec3 toVec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(const Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat toQuat(const btQuaternion& q) {
    return Quat(q.w(), q.x(), q.y(), q.z());
}

// Static: never moves by itself. Kinematic: follows its transform (kinematic bodies, colliders
// riding on a body, controllers). Dynamic: the shape of a simulated body.
enum class Role : std::uint8_t { Static, Kinematic, Dynamic };

struct PhysicsEntry {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    Rigidbody* rigidbody = nullptr;  // attached and live
    std::uint64_t serial = 0;
    Role role = Role::Static;
    bool trigger = false;
    bool controller = false;
    size_t index = 0;  // in PhysicsImpl::entries

    // Shape in world units.
    ColliderShape::Kind kind = ColliderShape::Box;
    Vec3 half{0};           // box
    float radius = 0;       // sphere, capsule
    float segmentHalf = 0;  // capsule: half the distance between the cap centres
    Vec3 offset{0};         // shape centre in the object's (unscaled) frame
    Vec3 scale{1};
    ColliderShape lastGood;  // the fields of the last shape built; the defaults before that
    mutable bool warnedPlacement = false;
    Vec3 preStepVelocity{0};
    // Ray queries: in the static tree (treeItem >= 0) or in the loose list (looseIndex >= 0).
    int treeItem = -1;
    int looseIndex = -1;
    std::uint64_t movedAtStep = 0;  // 0: never moved since it joined

    // Declared in the order they depend on each other (destroyed body first).
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> body;

    btRigidBody* rigid() const { return btRigidBody::upcast(body.get()); }
};

inline PhysicsEntry* entryOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsEntry*>(o->getUserPointer()) : nullptr;
}

struct PairKey {
    std::uint64_t lo = 0, hi = 0;
    PairKey() = default;
    PairKey(std::uint64_t a, std::uint64_t b) : lo(a < b ? a : b), hi(a < b ? b : a) {}
    bool operator==(const PairKey& o) const { return lo == o.lo && hi == o.hi; }
    bool operator<(const PairKey& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<std::uint64_t>()(k.lo * 0x9E3779B97F4A7C15ull ^ k.hi);
    }
};

// A touching pair as the event bookkeeping sees it; side 0 is the lower serial.
struct TouchPair {
    PairKey key;
    bool trigger = false;
    Ref<Collider> collider[2];
    Ref<GameObject> object[2];
    bool entered[2] = {false, false};
    // Filled while building a step's events (contact pairs only).
    std::vector<ContactPoint> contacts;  // as side 0 sees them
    Vec3 velocity[2] = {Vec3(0), Vec3(0)};
};

// A pair found touching in this step's manifolds, while the events are worked out.
struct TouchNow {
    PairKey key;
    PhysicsEntry* side[2];
    const btPersistentManifold* manifold;
};

// A vector kept between steps so that each step reuses its storage. Taken (and so left
// empty) while in use: a step started from an event handler gets storage of its own.
template <class T>
struct Spare {
    std::vector<T> kept;
    std::vector<T> take() {
        std::vector<T> v = std::move(kept);
        v.clear();
        return v;
    }
    void giveBack(std::vector<T>&& v) {
        v.clear();
        kept = std::move(v);
    }
};

// A compact bounding-volume tree over static shapes that have stayed put, for ray casts.
// Shapes that move, or have moved lately, wait in a short list until the tree is rebuilt.
struct StaticTree {
    struct Node {
        float lo[3];
        int first;  // interior: index of the second child (the first follows the node)
        float hi[3];
        int count;  // leaf: items[first .. first + count); 0 for an interior node
    };
    struct Bounds {
        float lo[3], hi[3];
    };
    std::vector<Node> nodes;
    std::vector<PhysicsEntry*> items;  // null where an entry left the tree
    std::vector<Bounds> itemBounds;
    size_t holes = 0;
    void build(std::vector<PhysicsEntry*> entries);
};

// The last few sweeps of a cast shape against one convex collider, keyed by everything the
// result depends on: a character standing still sweeps the same capsule against the same
// ground every frame, and a sweep costs far more than the comparison.
struct SweepMemo {
    struct Slot {
        std::uint64_t generation = 0;  // PhysicsImpl::shapeGeneration when filled; 0: empty
        const btConvexShape* cast = nullptr;
        const btCollisionObject* object = nullptr;
        const btCollisionShape* shape = nullptr;
        btVector3 from{0, 0, 0}, to{0, 0, 0}, origin{0, 0, 0};
        btMatrix3x3 basis;
        btScalar startFraction = 0;
        bool reported = false;  // the result Bullet passed on, if any
        btVector3 normal{0, 0, 0}, point{0, 0, 0};
        btScalar fraction = 0;
    };
    std::array<Slot, 8> slots;
    unsigned next = 0;
};

struct PhysicsImpl {
    explicit PhysicsImpl(Physics& owner);
    ~PhysicsImpl();

    Physics& owner;
    // Bullet's pools are filled in at once, every entry written: its default (4096 contacts
    // and as many pair algorithms) holds 4 MB for the few dozen a level ever has. Past the
    // pool, Bullet allocates each one on its own.
    static btDefaultCollisionConstructionInfo poolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 256;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        return info;
    }
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    struct Filter : btOverlapFilterCallback {
        PhysicsImpl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    } filter;

    Vec3 gravity = Physics::kDefaultGravity;
    bool hitTriggers = false;

    std::vector<std::unique_ptr<PhysicsEntry>> entries;
    // Beside entries, index for index: the transform each follows and its version when the
    // body was last placed from it. Apart from the entries, so that the check of every one each
    // step reads only these and the transforms.
    struct Seen {
        const Transform* transform = nullptr;
        unsigned long long version = 0;
    };
    std::vector<Seen> seen;
    unsigned long long& seenVersion(const PhysicsEntry& e) { return seen[e.index].version; }
    std::vector<Rigidbody*> bodies;  // live rigidbodies
    std::unordered_set<PairKey, PairKeyHash> ignored;
    std::vector<std::shared_ptr<TouchPair>> touching;  // sorted by key
    std::vector<std::shared_ptr<TouchPair>> ended;     // exits owed at the next step
    std::vector<PhysicsEntry*> movers;                 // entries that are not static
    std::vector<Collider*> pending;                    // enabled, joining at the next flush
    StaticTree tree;
    std::vector<PhysicsEntry*> loose;
    std::uint64_t stepCount = 0;
    std::uint64_t treeBuiltAt = 0;
    size_t addedSinceRebalance = 0;
    int rebalanceCountdown = 0;  // steps until the broadphase trees are rebuilt
    bool moversDirty = true;
    // Grows whenever a body is made or destroyed: a shape at a reused address is a new shape.
    std::uint64_t shapeGeneration = 1;
    SweepMemo sweepMemo;
    Spare<PhysicsEntry*> spareMovers;
    Spare<TouchNow> spareTouches;
    Spare<std::shared_ptr<TouchPair>> sparePairs[4];  // exits, enters, stays, the next touching
    Spare<ContactPoint> spareContacts;

    void setGravity(const Vec3& g);

    // Membership. Colliders join at the next flush (step, query, move), so that fields set just
    // after adding a collider are the ones it is built from.
    void add(Collider& c);
    void flush();
    void build(Collider& c);
    void remove(Collider& c);
    void refresh(Collider& c);
    void bodyChanged(Rigidbody& rb, bool live);
    void colliderDestroyed(Collider& c);

    // Entries.
    bool checkShape(PhysicsEntry& e);
    bool buildShape(PhysicsEntry& e);
    void createBody(PhysicsEntry& e);
    void destroyBody(PhysicsEntry& e);
    void rebuild(PhysicsEntry& e);
    Rigidbody* findBody(const GameObject& o) const;
    static PhysicsEntry* primaryOf(const Rigidbody& rb);
    Role roleFor(const PhysicsEntry& e) const;
    void reassign(const GameObject& root);
    btTransform placement(const PhysicsEntry& e) const;
    void placeAt(PhysicsEntry& e, const btTransform& t);
    void applyBodySettings(Rigidbody& rb);
    void endPairsOf(std::uint64_t serial);
    void endPair(const PairKey& key);

    bool wantsPair(const PhysicsEntry& a, const PhysicsEntry& b) const;
    bool isIgnored(const PhysicsEntry& a, const PhysicsEntry& b) const {
        return !ignored.empty() && ignored.count(PairKey(a.serial, b.serial)) != 0;
    }

    // Step.
    void refreshMovers();
    void sync(bool moversOnly);
    void wakeBodiesNear(const btCollisionObject& moved, const btVector3& oldMin,
                        const btVector3& oldMax);
    void step();
    void collectEvents(std::vector<std::shared_ptr<TouchPair>>& exits,
                       std::vector<std::shared_ptr<TouchPair>>& enters,
                       std::vector<std::shared_ptr<TouchPair>>& stays);
    void deliver(const std::vector<std::shared_ptr<TouchPair>>& pairs, int phase);

    // Queries.
    void addLoose(PhysicsEntry& e);
    void leaveQueries(PhysicsEntry& e);
    void moved(PhysicsEntry& e);
    void maybeRebuildTree(bool now);
    bool passesQueryFilter(const PhysicsEntry& e, unsigned mask) const;
    bool rayEntry(const PhysicsEntry& e, const btVector3& from, const btVector3& dir, float maxDist,
                  float& t, btVector3& normal) const;
    void rayCandidates(const Vec3& origin, const Vec3& dir, float maxDist, unsigned mask, bool all,
                       std::vector<RaycastHit>& out) const;
    // Nearest collider along a unit ray that would stop the controller `self`.
    PhysicsEntry* rayBlocking(const PhysicsEntry& self, const btVector3& from, const btVector3& dir,
                              float maxDist, float& t, btVector3& normal) const;
    bool blocksController(const PhysicsEntry& self, const PhysicsEntry& e) const {
        return &e != &self && e.object != self.object && !e.trigger && !isIgnored(self, e);
    }

    // Controller.
    unsigned moveController(CharacterController& cc, const Vec3& displacement);
    // What btCollisionWorld::convexSweepTest does for one convex candidate (from and to are
    // pure translations), answered from the memo when nothing it depends on has changed.
    void sweepConvex(const btConvexShape& cast, const btTransform& from, const btTransform& to,
                     btCollisionObject& object, btCollisionWorld::ConvexResultCallback& cb);
};

}  // namespace engine
