// Ray casts, sweeps and overlap tests. Rays walk Bullet's broadphase tree and meet the simple
// shapes with exact formulas (quicker and more precise than a general convex cast); triangle
// meshes use Bullet's own tree of triangles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/PhysicsInternal.h"

namespace engine {
namespace {

// Also keeps the end point of a mesh ray or sphere sweep finite, since both are computed as origin
// plus direction times distance.
constexpr float kLongestRay = 1e5f;  // "unlimited" rays stop here

// Infinity and NaN both become kLongestRay, and a finite 2e5 is cut to 1e5. Negative values pass
// through, so the callers reject those first.
float clampDistance(float d) {
    return std::isfinite(d) ? std::min(d, kLongestRay) : kLongestRay;
}

// Ray against a sphere; false when it misses or starts inside.
bool raySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float maxT,
               float& t) {
    // d must have unit length, which removes the leading coefficient of the quadratic. The near
    // root is then -b - sqrt(b * b - cc). From 5 units away, aimed at the centre of a sphere of
    // radius 1: b = -5, cc = 24, disc = 1 and t = 4.
    const btVector3 oc = o - c;
    const float cc = oc.length2() - r * r;
    if (cc <= 0) return false;
    const float b = oc.dot(d);
    if (b > 0) return false;  // pointing away and outside
    const float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0 && t <= maxT;
}

// Squared distance from p to the segment a-b, and the closest point.
float pointSegment(const btVector3& p, const btVector3& a, const btVector3& b, btVector3& closest) {
    const btVector3 ab = b - a;
    const float len2 = ab.length2();
    // A segment of zero length gives s = 0, so closest becomes a instead of the result of a
    // division by zero. Otherwise s is the projection of p as a fraction of the segment: 15 along
    // a segment of length 10 gives 1.5, which the clamp turns into the end point b.
    float s = len2 > 0 ? (p - a).dot(ab) / len2 : 0;
    s = std::clamp(s, 0.0f, 1.0f);
    closest = a + ab * s;
    return (p - closest).length2();
}

// Takes the earliest hit among the side of the cylinder and the spheres around a and b. best
// starts at maxT and shrinks with each hit, so a later part wins only when it is met no farther
// away. d must have unit length, and t and n are written only on a hit.
bool rayCapsule(const btVector3& o, const btVector3& d, const btVector3& a, const btVector3& b,
                float r, float maxT, float& t, btVector3& n) {
    btVector3 q;
    if (pointSegment(o, a, b, q) <= r * r) return false;  // starts inside
    const btVector3 axis = b - a;
    const float len = axis.length();
    float best = maxT;
    bool hit = false;
    // With hardly any length there is no axis to divide by; the end spheres alone then describe
    // the shape.
    if (len > 1e-6f) {
        const btVector3 u = axis / len;
        // Infinite cylinder part, in the plane across the axis.
        const btVector3 oa = o - a;
        // Removing the axis component from direction and offset leaves a ray against a circle. dp
        // is shorter than d unless the ray runs square to the axis, so the full quadratic with A
        // is needed, but its root tc is still a distance along d.
        const btVector3 dp = d - u * d.dot(u);
        const btVector3 op = oa - u * oa.dot(u);
        const float A = dp.length2(), B = 2 * op.dot(dp), C = op.length2() - r * r;
        // A ray parallel to the axis can't cross the side and is left to the end spheres.
        if (A > 1e-12f) {
            const float disc = B * B - 4 * A * C;
            if (disc >= 0) {
                const float tc = (-B - std::sqrt(disc)) / (2 * A);
                // s is the height of the hit along the axis. Outside 0 to len the infinite
                // cylinder was met beyond the capsule's straight part, where the end spheres
                // decide.
                const float s = (oa + d * tc).dot(u);
                if (tc >= 0 && tc <= best && s >= 0 && s <= len) {
                    best = tc;
                    hit = true;
                    const btVector3 p = o + d * tc;
                    n = (p - (a + u * s)) / r;
                }
            }
        }
    }
    // Whole spheres are tested, including the halves buried in the cylinder. That does no harm: a
    // ray that reaches a buried half has already entered through the side or the other end, at a
    // smaller t.
    for (const btVector3& c : {a, b}) {
        float ts;
        if (raySphere(o, d, c, r, best, ts) && ts <= best) {
            best = ts;
            hit = true;
            n = (o + d * ts - c) / r;
        }
    }
    if (hit) t = best;
    return hit;
}

// Slab test in the box's own frame: each axis gives an interval of t between its two faces, and
// the ray hits where the three intervals overlap. The last axis to be entered supplies the face
// and its normal.
bool rayBox(const btTransform& xf, const btVector3& half, const btVector3& o, const btVector3& d,
            float maxT, float& t, btVector3& n) {
    const btMatrix3x3& basis = xf.getBasis();
    const btVector3 lo = xf.invXform(o);
    // For a pure rotation the transpose is the inverse. It keeps the length of d, so t is the same
    // distance in the box's frame and in the world.
    const btVector3 ld = basis.transpose() * d;
    float tNear = -BT_LARGE_FLOAT, tFar = BT_LARGE_FLOAT;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, the ray either stays between them throughout, so the
        // axis sets no bound, or never gets between them.
        if (std::abs(ld[i]) < 1e-9f) {
            if (lo[i] < -half[i] || lo[i] > half[i]) return false;
            continue;
        }
        const float inv = 1.0f / ld[i];
        // With half 1, local origin -5 and direction +1, the faces are met at t1 = 4 and t2 = 6.
        // The ray enters through the low face, whose outward normal is -1; travelling the other
        // way swaps the two and makes the sign +1.
        float t1 = (-half[i] - lo[i]) * inv, t2 = (half[i] - lo[i]) * inv;
        float s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
            sign = s;
        }
        tFar = std::min(tFar, t2);
        // tFar < 0 means that the whole box lies behind the origin.
        if (tNear > tFar || tFar < 0) return false;
    }
    if (axis < 0 || tNear < 0 || tNear > maxT) return false;  // tNear < 0: starts inside
    t = tNear;
    btVector3 ln(0, 0, 0);
    ln[axis] = sign;
    // The normal was built in the box's frame and has to be turned back into the world.
    n = basis * ln;
    return true;
}

}  // namespace

// The range check on the layer must come before the shift, because shifting a 32-bit value by a
// negative count or by 32 or more is undefined. Layer 3 tests the bit with value 8.
bool PhysicsImpl::passesQueryFilter(const PhysicsEntry& e, unsigned mask) const {
    if (e.trigger && !hitTriggers) return false;
    const int layer = e.object->layer();
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

// Exact test of one entry at its body's present transform. dir must have unit length, because t is
// returned as a distance. The filter is the caller's job; nothing here looks at layers or
// triggers.
bool PhysicsImpl::rayEntry(const PhysicsEntry& e, const btVector3& from, const btVector3& dir,
                           float maxDist, float& t, btVector3& normal) const {
    const btTransform& xf = e.body->getWorldTransform();
    switch (e.kind) {
        case ColliderShape::Box:
            return rayBox(xf, toBt(e.half), from, dir, maxDist, t, normal);
        case ColliderShape::Sphere:
            if (!raySphere(from, dir, xf.getOrigin(), e.radius, maxDist, t)) return false;
            normal = (from + dir * t - xf.getOrigin()) / e.radius;
            return true;
        case ColliderShape::Capsule: {
            // The capsule runs along its local y axis, the second column of the basis; segmentHalf
            // reaches from the centre to the centre of each end sphere.
            const btVector3 axis = xf.getBasis().getColumn(1) * e.segmentHalf;
            return rayCapsule(from, dir, xf.getOrigin() - axis, xf.getOrigin() + axis, e.radius,
                              maxDist, t, normal);
        }
        case ColliderShape::Mesh: {
            // Bullet takes two end points and answers with a fraction of the way between them, so
            // the fraction is scaled by maxDist: 0.25 of a 20 unit ray is 5. Unlike the shapes
            // above, this case has no check of its own for a start inside.
            const btVector3 to = from + dir * maxDist;
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                            btTransform(btQuaternion::getIdentity(), to),
                                            e.body.get(), e.shape.get(), xf, cb);
            if (!cb.hasHit()) return false;
            t = cb.m_closestHitFraction * maxDist;
            normal = cb.m_hitNormalWorld.normalized();
            if (normal.dot(dir) > 0) normal = -normal;  // the face the ray met
            return true;
        }
    }
    return false;
}

// ---- the static tree ----

namespace {
// The most shapes a leaf holds; a larger range is split again.
constexpr int kLeafSize = 4;
constexpr std::uint64_t kSettleSteps = 50;     // a shape still this long joins the tree
constexpr size_t kRebuildAfter = 32;           // shapes waiting before the tree is rebuilt
constexpr std::uint64_t kRebuildAnyway = 250;  // steps after which a few waiting shapes suffice

// Bounds and centre of one shape, copied out once so that partitioning can shuffle plain values
// without asking Bullet for the box again.
struct Prim {
    float lo[3], hi[3], c[3];
    PhysicsEntry* e;
};

// Appends the subtree for [begin, end) in depth-first order and reorders that range in place. The
// left child therefore always sits right after its parent, and only the index of the right child
// is stored, in first. count is 0 for an inner node; in a leaf, first and count give a range of
// items. The range must not be empty, as a count of 0 would read as an inner node.
void buildNode(StaticTree& tree, Prim* begin, Prim* end) {
    auto& nodes = tree.nodes;
    auto& items = tree.items;
    const size_t index = nodes.size();
    // Claims the slot before the children are appended. The node is filled in a local copy and
    // stored by index at the end, because the recursion can reallocate nodes and leave a reference
    // dangling.
    nodes.emplace_back();
    StaticTree::Node node{};
    float clo[3], chi[3];
    for (int k = 0; k < 3; ++k) {
        node.lo[k] = clo[k] = BT_LARGE_FLOAT;
        node.hi[k] = chi[k] = -BT_LARGE_FLOAT;
    }
    for (Prim* p = begin; p != end; ++p)
        for (int k = 0; k < 3; ++k) {
            node.lo[k] = std::min(node.lo[k], p->lo[k]);
            node.hi[k] = std::max(node.hi[k], p->hi[k]);
            clo[k] = std::min(clo[k], p->c[k]);
            chi[k] = std::max(chi[k], p->c[k]);
        }
    if (end - begin <= kLeafSize) {
        node.first = static_cast<int>(items.size());
        node.count = static_cast<int>(end - begin);
        for (Prim* p = begin; p != end; ++p) {
            // The entry remembers its slot so that leaveQueries can clear it without a search.
            // itemBounds is filled in step with items and shares its indices.
            p->e->treeItem = static_cast<int>(items.size());
            items.push_back(p->e);
            StaticTree::Bounds b;
            std::copy(p->lo, p->lo + 3, b.lo);
            std::copy(p->hi, p->hi + 3, b.hi);
            tree.itemBounds.push_back(b);
        }
        nodes[index] = node;
        return;
    }
    // Splits along the axis on which the centres spread widest. Centres are used because one large
    // shape would distort a choice based on the bounds.
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (chi[k] - clo[k] > chi[axis] - clo[axis]) axis = k;
    Prim* mid = begin + (end - begin) / 2;
    // Splitting at the median position rather than at a coordinate halves the count even when all
    // centres coincide, so the recursion ends and the depth stays logarithmic. Ten shapes become 5
    // and 5, then leaves of 2 and 3.
    std::nth_element(begin, mid, end,
                     [axis](const Prim& a, const Prim& b) { return a.c[axis] < b.c[axis]; });
    buildNode(tree, begin, mid);
    // Read after the left subtree is complete, when the next free index is the one the right child
    // will take.
    node.first = static_cast<int>(nodes.size());
    node.count = 0;
    buildNode(tree, mid, end);
    nodes[index] = node;
}

// Entry distance of the ray into a box within [0, limit], or false.
inline bool slab(const float lo[3], const float hi[3], const btVector3& o, const btVector3& inv,
                 float limit, float& t) {
    // Starting tmin at 0 makes an origin inside the box count as entered at distance 0, and
    // starting tmax at limit rejects boxes that begin beyond it.
    float tmin = 0, tmax = limit;
    for (int k = 0; k < 3; ++k) {
        float t1 = (lo[k] - o[k]) * inv[k], t2 = (hi[k] - o[k]) * inv[k];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
    }
    t = tmin;
    return tmin <= tmax;
}
}  // namespace

// Rebuilds everything from the transforms the bodies have now. The stored boxes don't follow later
// movement, so a shape that moves has to leave the tree through moved. An empty list leaves nodes
// empty, which castRay checks before it reads the root.
void StaticTree::build(std::vector<PhysicsEntry*> entries) {
    nodes.clear();
    items.clear();
    itemBounds.clear();
    holes = 0;
    if (entries.empty()) return;
    std::vector<Prim> prims(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        btVector3 lo, hi;
        entries[i]->shape->getAabb(entries[i]->body->getWorldTransform(), lo, hi);
        for (int k = 0; k < 3; ++k) {
            prims[i].lo[k] = lo[k];
            prims[i].hi[k] = hi[k];
            prims[i].c[k] = 0.5f * (lo[k] + hi[k]);
        }
        prims[i].e = entries[i];
    }
    // Only an estimate: ten entries reserve 6 nodes while their tree has 7, so the vector may
    // still grow during the build.
    nodes.reserve(2 * entries.size() / kLeafSize + 1);
    items.reserve(entries.size());
    itemBounds.reserve(entries.size());
    buildNode(*this, prims.data(), prims.data() + prims.size());
}

// An entry is in the tree or in the loose list, never in both, or a ray would report it twice.
// Adding one that is already in either does nothing.
void PhysicsImpl::addLoose(PhysicsEntry& e) {
    if (e.looseIndex >= 0 || e.treeItem >= 0) return;
    e.looseIndex = static_cast<int>(loose.size());
    loose.push_back(&e);
}

void PhysicsImpl::leaveQueries(PhysicsEntry& e) {
    if (e.treeItem >= 0) {
        // The slot is emptied, not erased: erasing would shift the items behind it and break both
        // the ranges in the leaves and the treeItem of other entries. castRay skips the null, and
        // the next rebuild drops it.
        tree.items[e.treeItem] = nullptr;
        ++tree.holes;
        e.treeItem = -1;
    }
    if (e.looseIndex >= 0) {
        const int i = e.looseIndex;
        // Fills the gap with the last entry, so removal takes constant time but doesn't keep the
        // order. If e is itself the last, it is given its own index again, which is why looseIndex
        // is reset only after this.
        loose[i] = loose.back();
        loose[i]->looseIndex = i;
        loose.pop_back();
        e.looseIndex = -1;
    }
}

void PhysicsImpl::moved(PhysicsEntry& e) {
    // The + 1 keeps the stamp from ever being 0 at step 0, since 0 stands for "never moved" in
    // maybeRebuildTree. An entry that is already loose needs just the new stamp, which restarts
    // its wait.
    e.movedAtStep = stepCount + 1;
    if (e.treeItem < 0) return;
    leaveQueries(e);
    addLoose(e);
}

// Moves settled static shapes from the loose list into a fresh tree, at once if now is set and
// otherwise when the rebuild is worth its cost. Shapes of other roles stay loose, as isSettled
// refuses them. A shape moved during step 100 is stamped 101 and counts as settled from step 151.
void PhysicsImpl::maybeRebuildTree(bool now) {
    size_t settled = 0;
    auto isSettled = [&](const PhysicsEntry& e) {
        return e.role == Role::Static &&
               (e.movedAtStep == 0 || stepCount >= e.movedAtStep + kSettleSteps);
    };
    for (const PhysicsEntry* e : loose) settled += isSettled(*e);
    // Many settled shapes, a few that have waited long enough, or too many holes each suffice. A
    // tree of 100 items tolerates 41 holes and is rebuilt at the 42nd.
    const bool due = settled >= kRebuildAfter ||
                     (settled > 0 && stepCount >= treeBuiltAt + kRebuildAnyway) ||
                     tree.holes > tree.items.size() / 4 + 16;
    if (!now && !due) return;
    std::vector<PhysicsEntry*> members;
    members.reserve(tree.items.size() - tree.holes + settled);
    for (PhysicsEntry* e : tree.items)
        if (e) members.push_back(e);
    std::vector<PhysicsEntry*> waiting;
    for (PhysicsEntry* e : loose) {
        // Reset for every loose entry: members are about to get a treeItem instead, and addLoose
        // would ignore the waiting ones if they still had an index.
        e->looseIndex = -1;
        if (isSettled(*e))
            members.push_back(e);
        else
            waiting.push_back(e);
    }
    loose.clear();
    // The old slots vanish with the rebuild; buildNode hands out new ones.
    for (PhysicsEntry* e : members) e->treeItem = -1;
    tree.build(std::move(members));
    for (PhysicsEntry* e : waiting) addLoose(*e);
    treeBuiltAt = stepCount;
}

// ---- rays ----

namespace {
// One ray against the static tree (nearer boxes first, skipping those beyond the best hit)
// and then the loose shapes.
template <class Accept>
void castRay(const PhysicsImpl& impl, const btVector3& from, const btVector3& dir, float maxDist,
             bool all, Accept&& accept, std::vector<RaycastHit>& out) {
    // The inverse direction serves the box tests alone. A component near zero gets a huge finite
    // value instead of infinity, because an origin exactly on a box face would make 0 * infinity,
    // a NaN; 0 * 1e30 stays 0.
    btVector3 inv;
    for (int i = 0; i < 3; ++i)
        inv[i] = std::abs(dir[i]) < 1e-20f ? (std::signbit(dir[i]) ? -1e30f : 1e30f) : 1 / dir[i];
    float limit = maxDist;
    // Filters and tests one entry, then records the hit. When only the closest is wanted, limit
    // shrinks to it, which prunes later boxes and shapes; with all set, limit stays at maxDist.
    // Equal distances go to the lower serial, so the answer doesn't depend on the order of
    // traversal.
    auto leaf = [&](const PhysicsEntry* e) {
        if (!e || !accept(*e)) return;
        float t;
        btVector3 n;
        if (!impl.rayEntry(*e, from, dir, limit, t, n)) return;
        RaycastHit h;
        h.collider = e->collider;
        h.gameObject = e->object;
        h.point = toVec(from + dir * t);
        h.normal = toVec(n);
        h.distance = t;
        if (all) {
            out.push_back(h);
        } else if (out.empty() || t < out.front().distance ||
                   (t == out.front().distance &&
                    h.collider->serial() < out.front().collider->serial())) {
            out.assign(1, h);
            limit = t;
        }
    };

    const auto& nodes = impl.tree.nodes;
    if (!nodes.empty()) {
        struct Item {
            int node;
            float t;
        };
        Item stack[128];  // depth first: one entry per level at most, and the tree is balanced
        int n = 0;
        float t;
        if (slab(nodes[0].lo, nodes[0].hi, from, inv, limit, t)) stack[n++] = {0, t};
        while (n > 0) {
            const Item item = stack[--n];
            // limit may have shrunk since this node was pushed. A node at exactly limit is still
            // opened, as it could hold a tie with a lower serial.
            if (item.t > limit) continue;
            const StaticTree::Node& node = nodes[item.node];
            if (node.count > 0) {
                for (int i = node.first; i < node.first + node.count; ++i) {
                    const StaticTree::Bounds& b = impl.tree.itemBounds[i];
                    float tb;
                    if (impl.tree.items[i] && slab(b.lo, b.hi, from, inv, limit, tb))
                        leaf(impl.tree.items[i]);
                }
                continue;
            }
            const int a = item.node + 1, b = node.first;
            float ta, tb;
            const bool ha = slab(nodes[a].lo, nodes[a].hi, from, inv, limit, ta);
            const bool hb = slab(nodes[b].lo, nodes[b].hi, from, inv, limit, tb);
            if (ha && hb) {
                const bool aFirst = ta <= tb;
                // The farther child is pushed first so that the nearer one is popped next; an
                // early close hit then lets the farther one be skipped.
                stack[n++] = aFirst ? Item{b, tb} : Item{a, ta};
                stack[n++] = aFirst ? Item{a, ta} : Item{b, tb};
            } else if (ha) {
                stack[n++] = {a, ta};
            } else if (hb) {
                stack[n++] = {b, tb};
            }
        }
    }
    // Loose shapes are tried one by one, with the box from the broadphase as a cheap first test.
    // That box must cover the shape's present position, or the ray passes it by.
    for (const PhysicsEntry* e : impl.loose) {
        const btBroadphaseProxy* p = e->body->getBroadphaseHandle();
        float t;
        const float lo[3] = {p->m_aabbMin.x(), p->m_aabbMin.y(), p->m_aabbMin.z()};
        const float hi[3] = {p->m_aabbMax.x(), p->m_aabbMax.y(), p->m_aabbMax.z()};
        if (slab(lo, hi, from, inv, limit, t)) leaf(e);
    }
}
}  // namespace

// Doesn't flush; raycast and raycastAll do so before calling it. out is cleared even when the
// arguments are refused.
void PhysicsImpl::rayCandidates(const Vec3& origin, const Vec3& direction, float maxDistance,
                                unsigned mask, bool all, std::vector<RaycastHit>& out) const {
    out.clear();
    const float len = magnitude(direction);
    // Written as negated comparisons so that NaN is refused along with zero and negative values.
    if (!(len > 1e-12f) || !(maxDistance > 0)) return;
    castRay(
        *this, toBt(origin), toBt(direction / len), clampDistance(maxDistance), all,
        [&](const PhysicsEntry& e) { return passesQueryFilter(e, mask); }, out);
    // castRay appends hits in traversal order; sorting by distance and then serial makes the list
    // repeatable.
    if (all)
        std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
            return a.distance != b.distance ? a.distance < b.distance
                                            : a.collider->serial() < b.collider->serial();
        });
}

// The closest hit among entries that blocksController accepts for self, with no layer mask. dir
// must already have unit length, and t and normal are left alone when the result is null.
PhysicsEntry* PhysicsImpl::rayBlocking(const PhysicsEntry& self, const btVector3& from,
                                       const btVector3& dir, float maxDist, float& t,
                                       btVector3& normal) const {
    std::vector<RaycastHit> out;
    castRay(
        *this, from, dir, maxDist, false,
        [&](const PhysicsEntry& e) { return blocksController(self, e); }, out);
    if (out.empty()) return nullptr;
    t = out.front().distance;
    normal = toBt(out.front().normal);
    return out.front().collider->entry_;
}

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction,
                                           float maxDistance, unsigned layerMask) const {
    impl_->flush();
    std::vector<RaycastHit> hits;
    impl_->rayCandidates(origin, direction, maxDistance, layerMask, false, hits);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, unsigned layerMask) const {
    impl_->flush();
    std::vector<RaycastHit> hits;
    impl_->rayCandidates(origin, direction, maxDistance, layerMask, true, hits);
    return hits;
}

std::optional<RaycastHit> Physics::linecast(const Vec3& from, const Vec3& to,
                                            unsigned layerMask) const {
    const Vec3 d = to - from;
    const float len = magnitude(d);
    // Coinciding points give no direction to divide out. Otherwise the length becomes the ray's
    // maximum, so nothing beyond to is reported.
    if (len < 1e-6f) return std::nullopt;
    return raycast(from, d / len, len, layerMask);
}

namespace {
// Keeps the nearest hit of a sphere sweep. impl must be set before the sweep, because Bullet calls
// needsCollision, which uses it, to decide which objects to test at all.
struct SphereSweep : btCollisionWorld::ConvexResultCallback {
    const PhysicsImpl* impl = nullptr;
    unsigned mask = 0;
    const btCollisionObject* hitObject = nullptr;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsEntry* e =
            entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return e && impl->passesQueryFilter(*e, mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        // Shapes the sphere starts in are not hits, as with rays.
        if (r.m_hitFraction <= 0 || r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        // Bullet reads this fraction to cut the rest of the sweep short, so each accepted hit
        // narrows the search.
        m_closestHitFraction = r.m_hitFraction;
        hitObject = r.m_hitCollisionObject;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Despite its name, Bullet gives this point in world space for convex sweeps, so it needs
        // no transform, unlike the normal.
        point = r.m_hitPointLocal;
        return m_closestHitFraction;
    }
};

// Gathers the entries whose broadphase boxes meet the query box. These are candidates only;
// overlapSphere does the exact tests. Returning true keeps the search going.
struct AabbGather : btBroadphaseAabbCallback {
    std::vector<const PhysicsEntry*> found;
    bool process(const btBroadphaseProxy* proxy) override {
        if (const PhysicsEntry* e =
                entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)))
            found.push_back(e);
        return true;
    }
};

struct AnyContact : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet also reports points that are still a small gap apart, with a positive distance;
        // those don't count as touching.
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
};
}  // namespace

std::optional<RaycastHit> Physics::sphereCast(const Vec3& origin, float radius,
                                              const Vec3& direction, float maxDistance,
                                              unsigned layerMask) const {
    impl_->flush();
    const float len = magnitude(direction);
    if (!(len > 1e-12f) || !(maxDistance > 0) || !(radius > 0)) return std::nullopt;
    const float dist = clampDistance(maxDistance);
    const btVector3 from = toBt(origin), to = toBt(origin + direction / len * dist);
    btSphereShape sphere(radius);
    SphereSweep cb;
    cb.impl = impl_.get();
    cb.mask = layerMask;
    impl_->world.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                                 btTransform(btQuaternion::getIdentity(), to), cb);
    const PhysicsEntry* e = entryOf(cb.hitObject);
    if (!cb.hasHit() || !e) return std::nullopt;
    RaycastHit h;
    h.collider = e->collider;
    h.gameObject = e->object;
    h.point = toVec(cb.point);
    h.normal = toVec(cb.normal.normalized());
    // The distance the sphere's centre travels, not the distance to the contact point: a fraction
    // of 0.25 over 20 units gives 5.
    h.distance = cb.m_closestHitFraction * dist;
    return h;
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& center, float radius,
                                              unsigned layerMask) const {
    impl_->flush();
    std::vector<Collider*> out;
    // A radius of 0 is allowed and asks which shapes contain the point; negative values and NaN
    // find nothing.
    if (!(radius >= 0)) return out;
    const btVector3 c = toBt(center);
    AabbGather gather;
    impl_->broadphase.aabbTest(c - btVector3(radius, radius, radius),
                               c + btVector3(radius, radius, radius), gather);
    for (const PhysicsEntry* e : gather.found) {
        if (!impl_->passesQueryFilter(*e, layerMask)) continue;
        const btTransform& xf = e->body->getWorldTransform();
        bool touching = false;
        switch (e->kind) {
            case ColliderShape::Box: {
                // Clamping the centre to the box in its own frame gives the box's nearest point.
                // For half 1, a centre at x = 3 and radius 2, the nearest x is 1 and 4 <= 4
                // touches. A centre inside is its own nearest point, at distance 0.
                const btVector3 local = xf.invXform(c);
                const btVector3 half = toBt(e->half);
                btVector3 q = local;
                q.setMax(-half);
                q.setMin(half);
                touching = (local - q).length2() <= radius * radius;
                break;
            }
            case ColliderShape::Sphere:
                touching = (c - xf.getOrigin()).length() <= radius + e->radius;
                break;
            case ColliderShape::Capsule: {
                const btVector3 axis = xf.getBasis().getColumn(1) * e->segmentHalf;
                btVector3 q;
                // Two round shapes touch when their cores are no farther apart than the sum of the
                // radii, so the sphere shrinks to a point and the capsule to its segment.
                const float r = radius + e->radius;
                touching =
                    pointSegment(c, xf.getOrigin() - axis, xf.getOrigin() + axis, q) <= r * r;
                break;
            }
            case ColliderShape::Mesh: {
                // The floor gives Bullet a sphere of some size even for radius 0. The probe is a
                // local object that is never added to the world.
                btSphereShape sphere(std::max(radius, 1e-4f));
                btCollisionObject probe;
                probe.setCollisionShape(&sphere);
                probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
                AnyContact cb;
                impl_->world.contactPairTest(&probe, e->body.get(), cb);
                touching = cb.touching;
                break;
            }
        }
        if (touching) out.push_back(e->collider);
    }
    // The broadphase returns candidates in no useful order; sorting by serial makes the result
    // repeatable.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
    return out;
}

// ---- shorthands ----

std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  unsigned layerMask) {
    // Without a current Physics, the shorthands report that nothing was hit instead of failing.
    Physics* p = Physics::current();
    return p ? p->raycast(origin, direction, maxDistance, layerMask) : std::nullopt;
}

std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   unsigned layerMask) {
    Physics* p = Physics::current();
    return p ? p->raycastAll(origin, direction, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

std::optional<RaycastHit> linecast(const Vec3& from, const Vec3& to, unsigned layerMask) {
    Physics* p = Physics::current();
    return p ? p->linecast(from, to, layerMask) : std::nullopt;
}

std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                     float maxDistance, unsigned layerMask) {
    Physics* p = Physics::current();
    return p ? p->sphereCast(origin, radius, direction, maxDistance, layerMask) : std::nullopt;
}

std::vector<Collider*> overlapSphere(const Vec3& center, float radius, unsigned layerMask) {
    Physics* p = Physics::current();
    return p ? p->overlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

void ignoreCollision(Collider& a, Collider& b, bool ignore) {
    if (Physics* p = Physics::current()) p->ignoreCollision(a, b, ignore);
}

}  // namespace engine
