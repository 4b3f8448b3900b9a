// Collide-and-slide for the character capsule. A move runs in passes, each a swept capsule:
//   recovery  push out of anything that moved into the capsule since the last move;
//   up        the upward part of the move (plus the step height when stepping);
//   side      the horizontal part, sliding along what it meets; steep surfaces count as walls;
//   down      the downward part (plus the step height), which also finds the ground.
// A move blocked by a wall while grounded is tried again lifted by stepOffset and kept if it
// gets further and lands on walkable ground: that climbs steps and stairs.
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {
namespace {

constexpr int kSlideSteps = 4;
constexpr int kRecoverSteps = 4;
constexpr float kAlongSurface = 0.01f;  // cosine: moves this close to parallel slide past a surface
constexpr float kMinDepth = 0.001f;
const btVector3 kUp(0, 1, 0);

struct Hit {
    bool hit = false;
    float distance = 0;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
    PhysicsEntry* entry = nullptr;
};

struct Attempt {
    btVector3 position{0, 0, 0};
    unsigned flags = kCollidedNone;
    std::vector<ControllerHit> hits;
    bool blocked = false;                  // a wall stopped the side pass
    float lowestWall = BT_LARGE_FLOAT;     // height of the lowest wall contact
    bool longSlide = false;                // slid far along something
    bool steep = false;                    // landed on ground too steep to stand on
    float groundHeight = -BT_LARGE_FLOAT;  // height of the contact the down pass stood on
};

// True when the capsule swept from `a` to `b` (centres; upright, with `half` the half segment)
// stays at least `gap` away from box `e` along one of the box's face axes: then it cannot touch
// the box, and the costly general test is skipped (it mostly meets walls it runs along and
// floors it walks over).
bool clearOfBox(const PhysicsEntry& e, const btVector3& a, const btVector3& b, float half,
                float radius, float gap) {
    if (e.kind != ColliderShape::Box) return false;
    const btTransform& xf = e.body->getWorldTransform();
    const btVector3 ends[4] = {a + kUp * half, a - kUp * half, b + kUp * half, b - kUp * half};
    for (int k = 0; k < 3; ++k) {
        const btVector3 axis = xf.getBasis().getColumn(k);
        const float centre = axis.dot(xf.getOrigin());
        float lo = BT_LARGE_FLOAT, hi = -BT_LARGE_FLOAT;
        for (const btVector3& p : ends) {
            const float d = axis.dot(p);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        if (lo - radius - gap >= centre + e.half[k] || hi + radius + gap <= centre - e.half[k])
            return true;
    }
    return false;
}

class Mover {
  public:
    Mover(PhysicsImpl& impl, PhysicsEntry& self, const CharacterController& cc)
        : impl_(impl),
          self_(self),
          shape_(static_cast<btConvexShape*>(self.shape.get())),
          skin_(std::max(cc.skinWidth, 0.001f)),
          cosLimit_(std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDeg2Rad)) {}

    bool blocks(const PhysicsEntry& e) const { return impl_.blocksController(self_, e); }

    void recover(btVector3& p) {
        for (int i = 0; i < kRecoverSteps; ++i) {
            self_.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
            Penetration cb(*this, p);
            impl_.world.contactTest(self_.body.get(), cb);
            if (cb.deepest > -kMinDepth) return;
            p += cb.normal * (kMinDepth - cb.deepest);
        }
    }

    Attempt run(btVector3 p, const btVector3& horizontal, float dy, float lift) {
        Attempt a;
        current_ = &a;
        const float rise = up(p, lift + std::max(dy, 0.0f), dy > 0, a);
        slide(p, horizontal, true, a);
        down(p, std::max(rise - std::max(dy, 0.0f), 0.0f) + std::max(-dy, 0.0f), a);
        a.position = p;
        current_ = nullptr;
        return a;
    }

  private:
    struct Sweep : btCollisionWorld::ConvexResultCallback {
        const Mover& mover;
        btVector3 from, to, dir;
        Hit best;
        Sweep(const Mover& m, const btVector3& f, const btVector3& t, const btVector3& d)
            : mover(m), from(f), to(t), dir(d) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const PhysicsEntry* e = entryOf(object);
            if (!e || !mover.blocks(*e) ||
                clearOfBox(*e, from, to, mover.self_.segmentHalf, mover.self_.radius, 1e-4f))
                return false;
            if (!object->getCollisionShape()->isConvex()) return true;  // Bullet tests it
            // The test Bullet would run next, run here so that it can come from the memo.
            mover.impl_.sweepConvex(*mover.shape_, btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), *object,
                                    const_cast<Sweep&>(*this));
            return false;
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool normalInWorldSpace) override {
            btVector3 n =
                normalInWorldSpace
                    ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            if (n.length2() < 1e-12f || r.m_hitFraction >= m_closestHitFraction)
                return m_closestHitFraction;
            n.normalize();
            // Surfaces the capsule moves away from or along do not stop it.
            if (n.dot(dir) > -kAlongSurface) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            best.hit = true;
            best.normal = n;
            best.point = r.m_hitPointLocal;
            best.entry = entryOf(r.m_hitCollisionObject);
            return m_closestHitFraction;
        }
    };

    struct Penetration : btCollisionWorld::ContactResultCallback {
        const Mover& mover;
        btVector3 at;
        float deepest = 0;
        btVector3 normal{0, 0, 0};
        Penetration(const Mover& m, const btVector3& p) : mover(m), at(p) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const PhysicsEntry* e =
                entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            // Apart along one of its axes, a box cannot be in deeper than that.
            return e && mover.blocks(*e) &&
                   !clearOfBox(*e, at, at, mover.self_.segmentHalf, mover.self_.radius, -kMinDepth);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() < deepest) {
                deepest = cp.getDistance();
                // The normal points from the second object to the first.
                normal = a->getCollisionObject() == mover.self_.body.get() ? cp.m_normalWorldOnB
                                                                           : -cp.m_normalWorldOnB;
            }
            return 0;
        }
    };

    Hit sweep(const btVector3& from, const btVector3& dir, float dist) {
        if (dist <= 1e-6f) return {};
        const btVector3 to = from + dir * dist;
        Sweep cb(*this, from, to, dir);
        impl_.world.convexSweepTest(shape_, btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), cb);
        Hit best = cb.best;
        if (best.hit && best.entry)
            best.distance = cb.m_closestHitFraction * dist;
        else
            best = {};
        // The swept test can miss a thin wall met at a slant over a long move. Rays along the
        // capsule's axis cannot: no wall is passed without the axis crossing it. A shorter move
        // cannot take the axis through a wall, and recovery pushes it back out on the near side.
        if (dist > self_.radius) {
            for (float k : {-1.0f, 0.0f, 1.0f}) {
                const btVector3 origin = from + kUp * (k * self_.segmentHalf);
                float t;
                btVector3 n;
                PhysicsEntry* e = impl_.rayBlocking(self_, origin, dir, dist + self_.radius, t, n);
                if (!e || n.dot(dir) > -kAlongSurface) continue;
                // Where the capsule's surface would meet that face.
                const float reach = std::max(t - self_.radius / std::max(-n.dot(dir), 0.1f), 0.0f);
                if (best.hit && reach >= best.distance) continue;
                best.hit = true;
                best.distance = reach;
                best.normal = n;
                best.point = origin + dir * t;
                best.entry = e;
            }
        }
        return best;
    }

    // How far to go towards a hit so that the gap left along its normal is one skin.
    float travelTo(const Hit& h, const btVector3& dir, float len) const {
        const float cosine = std::max(-dir.dot(h.normal), 0.1f);
        return std::clamp(h.distance - skin_ / cosine, 0.0f, len);
    }

    bool walkable(const btVector3& n) const { return n.y() >= cosLimit_ - 1e-4f; }

    // On an edge the contact normal leans over the edge; the face beside it may still be level.
    bool standsOn(const Hit& h, const btVector3& centre) const {
        if (walkable(h.normal)) return true;
        btVector3 out = h.point - centre;
        out.setY(0);
        if (out.length2() < 1e-8f) return false;
        out.normalize();
        float t;
        btVector3 n;
        const btVector3 probe = h.point + out * 0.02f + kUp * 0.05f;
        return impl_.rayEntry(*h.entry, probe, -kUp, 0.1f, t, n) && walkable(n);
    }

    void record(const Hit& h, const btVector3& dir, float len) {
        for (const ControllerHit& c : current_->hits)
            if (c.collider.get() == h.entry->collider) return;
        ControllerHit c;
        c.collider = h.entry->collider;
        c.gameObject = h.entry->object;
        c.point = toVec(h.point);
        c.normal = toVec(h.normal);
        c.moveDirection = toVec(dir);
        c.moveLength = len;
        current_->hits.push_back(std::move(c));
    }

    float up(btVector3& p, float dist, bool report, Attempt& a) {
        if (dist <= 0) return 0;
        const Hit h = sweep(p, kUp, dist + skin_);
        float travel = dist;
        if (h.hit) {
            travel = travelTo(h, kUp, dist);
            if (travel < dist && report) {
                a.flags |= kCollidedAbove;
                record(h, kUp, dist);
            }
        }
        p += kUp * travel;
        return travel;
    }

    // horizontal: the walking part of a move; steep surfaces then act as upright walls.
    void slide(btVector3& p, btVector3 motion, bool horizontal, Attempt& a) {
        const btVector3 wanted = motion;
        btVector3 lastPlane(0, 0, 0);
        for (int i = 0; i < kSlideSteps; ++i) {
            const float len = motion.length();
            if (len < 1e-5f) return;
            const btVector3 dir = motion / len;
            const Hit h = sweep(p, dir, len + skin_ * 10);
            const float travel = h.hit ? travelTo(h, dir, len) : len;
            if (travel >= len) {
                p += motion;
                return;
            }
            p += dir * travel;
            record(h, dir, len);
            if (len - travel > self_.radius * 0.25f) a.longSlide = true;
            btVector3 n = h.normal;
            const bool slope = horizontal && walkable(n);
            if (horizontal && !slope) {
                n.setY(0);
                if (n.length2() < 1e-6f) n = -dir;
                n.normalize();
                a.flags |= kCollidedSides;
                a.blocked = true;
                a.lowestWall = std::min(a.lowestWall, static_cast<float>(h.point.y()));
            }
            const btVector3 left = motion - dir * travel;
            const btVector3 crease = lastPlane.cross(n);
            if (crease.length2() > 1e-6f) {
                // Between two surfaces only the line where they meet is free.
                const btVector3 c = crease.normalized();
                motion = c * left.dot(c);
            } else {
                motion = left - n * left.dot(n);
                if (slope) {
                    // Up a walkable slope at the same horizontal speed.
                    const float want = btVector3(left.x(), 0, left.z()).length();
                    const float got = btVector3(motion.x(), 0, motion.z()).length();
                    if (got > 1e-6f) motion *= want / got;
                }
            }
            lastPlane = n;
            if (motion.dot(wanted) <= 0) return;  // never back out of a corner: that would jitter
        }
    }

    void down(btVector3& p, float dist, Attempt& a) {
        // Reaches a skin further than the move so that ground just below counts as touched.
        const Hit h = sweep(p, -kUp, dist + 2 * skin_);
        if (!h.hit) {
            p -= kUp * dist;
            return;
        }
        const float travel = travelTo(h, -kUp, dist);
        p -= kUp * travel;
        record(h, -kUp, dist);
        if (standsOn(h, p)) {
            a.flags |= kCollidedBelow;
            a.groundHeight = h.point.y();
            return;
        }
        // Too steep to stand on: the rest of the fall slides down the slope.
        a.steep = true;
        a.flags |= kCollidedSides;
        const btVector3 rest = -kUp * (dist - travel);
        slide(p, rest - h.normal * rest.dot(h.normal), false, a);
    }

    PhysicsImpl& impl_;
    PhysicsEntry& self_;
    btConvexShape* shape_;
    float skin_;
    float cosLimit_;
    Attempt* current_ = nullptr;
};

// Passes Bullet's result on and keeps a copy of it.
struct Recorder : btCollisionWorld::ConvexResultCallback {
    btCollisionWorld::ConvexResultCallback& target;
    int reports = 0;
    btCollisionWorld::LocalConvexResult last{nullptr, nullptr, btVector3(0, 0, 0),
                                             btVector3(0, 0, 0), 0};
    explicit Recorder(btCollisionWorld::ConvexResultCallback& t) : target(t) {
        m_closestHitFraction = t.m_closestHitFraction;
        m_collisionFilterGroup = t.m_collisionFilterGroup;
        m_collisionFilterMask = t.m_collisionFilterMask;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        ++reports;
        last = r;
        if (!normalInWorldSpace) reports = 2;  // not kept: replays pass world normals
        const btScalar f = target.addSingleResult(r, normalInWorldSpace);
        m_closestHitFraction = target.m_closestHitFraction;
        return f;
    }
};

bool sameBasis(const btMatrix3x3& a, const btMatrix3x3& b) {
    for (int i = 0; i < 3; ++i)
        if (a[i].x() != b[i].x() || a[i].y() != b[i].y() || a[i].z() != b[i].z()) return false;
    return true;
}

bool same(const btVector3& a, const btVector3& b) {
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}

}  // namespace

void PhysicsImpl::sweepConvex(const btConvexShape& cast, const btTransform& from,
                              const btTransform& to, btCollisionObject& object,
                              btCollisionWorld::ConvexResultCallback& cb) {
    const btTransform& placed = object.getWorldTransform();
    const btCollisionShape* shape = object.getCollisionShape();
    for (const SweepMemo::Slot& s : sweepMemo.slots) {
        if (s.generation != shapeGeneration || s.cast != &cast || s.object != &object ||
            s.shape != shape || s.startFraction != cb.m_closestHitFraction ||
            !same(s.from, from.getOrigin()) || !same(s.to, to.getOrigin()) ||
            !same(s.origin, placed.getOrigin()) || !sameBasis(s.basis, placed.getBasis()))
            continue;
        if (s.reported) {
            btCollisionWorld::LocalConvexResult r(&object, nullptr, s.normal, s.point, s.fraction);
            cb.addSingleResult(r, true);
        }
        return;
    }
    const btScalar start = cb.m_closestHitFraction;
    Recorder rec(cb);
    btCollisionWorld::objectQuerySingle(&cast, from, to, &object, shape, placed, rec, 0);
    if (rec.reports > 1 || (rec.reports == 1 && rec.last.m_localShapeInfo)) return;
    SweepMemo::Slot& s = sweepMemo.slots[sweepMemo.next];
    sweepMemo.next = (sweepMemo.next + 1) % sweepMemo.slots.size();
    s.generation = shapeGeneration;
    s.cast = &cast;
    s.object = &object;
    s.shape = shape;
    s.startFraction = start;
    s.from = from.getOrigin();
    s.to = to.getOrigin();
    s.origin = placed.getOrigin();
    s.basis = placed.getBasis();
    s.reported = rec.reports == 1;
    if (s.reported) {
        s.normal = rec.last.m_hitNormalLocal;
        s.point = rec.last.m_hitPointLocal;
        s.fraction = rec.last.m_hitFraction;
    }
}

unsigned PhysicsImpl::moveController(CharacterController& cc, const Vec3& displacement) {
    PhysicsEntry* entry = cc.entry_;
    // Size fields changed since the capsule was built (a crouch, say): build it again.
    const ColliderShape s = cc.shape();
    const Vec3 a = glm::abs(entry->scale);
    const float r = std::max(std::abs(s.radius) * std::max(a.x, a.z), 1e-4f);
    const float half = 0.5f * (std::max(std::abs(s.height) * a.y, 2 * r) - 2 * r);
    if (std::abs(r - entry->radius) > 1e-6f || std::abs(half - entry->segmentHalf) > 1e-6f ||
        s.center * entry->scale != entry->offset) {
        refresh(cc);
        entry = cc.entry_;
        if (!entry) return kCollidedNone;
    }
    PhysicsEntry& self = *entry;

    Mover mover(*this, self, cc);
    const btVector3 start = placement(self).getOrigin();
    btVector3 p = start;
    mover.recover(p);
    const btVector3 horizontal(displacement.x, 0, displacement.z);
    Attempt chosen = mover.run(p, horizontal, displacement.y, 0);
    // Stepping is worth a try only when what blocked the way touched the capsule no higher
    // than stepOffset above its feet (a wall touches it higher up).
    const float feet = p.y() - self.segmentHalf - self.radius;
    if (cc.stepOffset > 0 && chosen.blocked && (cc.flags_ & kCollidedBelow) &&
        chosen.lowestWall <= feet + cc.stepOffset + 0.01f) {
        Attempt stepped = mover.run(p, horizontal, displacement.y, cc.stepOffset);
        const btVector3 along = horizontal.normalized();
        // A step counts when what it lands on is no higher than stepOffset above the feet; the
        // round bottom of the capsule could otherwise perch on the edge of a taller one.
        if (!stepped.steep && (stepped.flags & kCollidedBelow) &&
            stepped.groundHeight <= feet + cc.stepOffset + 0.01f &&
            (stepped.position - p).dot(along) > (chosen.position - p).dot(along) + 1e-4f)
            chosen = std::move(stepped);
    }
    // A long slide along a surface met at a slant can leave the capsule a little inside it;
    // short ones are put right by the next move's recovery.
    if (chosen.longSlide) mover.recover(chosen.position);

    placeAt(self, btTransform(btQuaternion::getIdentity(), chosen.position));
    Transform& tr = cc.transform();
    const Vec3 moved = toVec(chosen.position - start);
    tr.setPosition(tr.position() + moved);
    seenVersion(self) = tr.worldVersion();
    const float dt = Time::deltaTime();
    cc.velocity_ = dt > 0 ? moved / dt : Vec3(0);
    cc.flags_ = chosen.flags;
    cc.hits_ = std::move(chosen.hits);

    if (!cc.hitListeners.empty() && !cc.hits_.empty()) {
        const auto listeners = cc.hitListeners;  // a listener may change the list
        const auto hits = cc.hits_;
        for (const ControllerHit& h : hits)
            for (const auto& f : listeners) {
                if (!f) continue;
                try {
                    f(h);
                } catch (const std::exception& e) {
                    Log::warning("CharacterController hit listener on ", cc.gameObject().path(),
                                 " failed: ", e.what());
                }
            }
    }
    return cc.flags_;
}

unsigned CharacterController::move(const Vec3& displacement) {
    if (!isSaneVector(displacement)) {
        if (!warnedMotion_)
            Log::warning("CharacterController on ", gameObject().path(), ": move (", displacement.x,
                         ", ", displacement.y, ", ", displacement.z,
                         ") refused: not finite or beyond ", kMaxWorldValue);
        warnedMotion_ = true;
        return 0;
    }
    Physics* p = physics();
    if (!p || !inWorld() || !physics()) {
        if (!warnedOutside_)
            Log::warning("CharacterController on ", gameObject().path(),
                         " is not in a physics world; move ignored");
        warnedOutside_ = true;
        return kCollidedNone;
    }
    if (!std::isfinite(displacement.x) || !std::isfinite(displacement.y) ||
        !std::isfinite(displacement.z)) {
        Log::warning("CharacterController on ", gameObject().path(),
                     ": move by a non-finite displacement ignored");
        return flags_;
    }
    return p->impl().moveController(*this, displacement);
}

bool CharacterController::simpleMove(const Vec3& speed) {
    const Physics* p = physics();
    const float dt = Time::deltaTime();
    if (isGrounded()) fallVelocity_ = Vec3(0);
    fallVelocity_ += (p ? p->gravity() : Physics::kDefaultGravity) * dt;
    move(Vec3(speed.x, 0, speed.z) * dt + fallVelocity_ * dt);
    if (isGrounded()) fallVelocity_ = Vec3(0);
    return isGrounded();
}

Vec3 CharacterController::worldCenter() const {
    const Transform& t = transform();
    return t.position() + t.rotation() * (center * t.lossyScale());
}

ColliderShape CharacterController::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    return s;
}

ENGINE_COMPONENT(CharacterController)

}  // namespace engine
