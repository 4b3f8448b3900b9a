/*
 * Keeps an object's local placement and derives its world placement on demand. The local setters
 * check a value, store it and call touch(), which raises the version of this transform and its
 * descendants. world() and localToWorldMatrix() recompute only when their cached version differs
 * from the current one. The world-space setters convert through the parent and end in the local
 * setters, so the check and the version change stay in one place.
 */
#include "engine/scene/Transform.h"

#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

std::weak_ptr<void> Transform::lifeToken() const { return owner_->lifeToken(); }

template <class V>
void Transform::refuse(const char* what, const V& value) {
    // One bit per kind, picked by the first letter; what is neither "p..." nor "r..." shares bit
    // 4.
    const unsigned char bit = what[0] == 'p' ? 1 : what[0] == 'r' ? 2 : 4;
    if (warned_ & bit) return;
    warned_ |= bit;
    std::ostringstream v;
    for (int i = 0; i < V::length(); ++i) v << (i ? ", " : "") << value[i];
    Log::warning("Object \"", owner_->path(), "\": ", what, " (", v.str(),
                 ") refused: not finite or beyond ", kMaxWorldValue, "; it keeps its previous ",
                 what);
}

void Transform::setLocalPosition(const Vec3& p) {
    if (!isSaneVector(p)) return refuse("position", p);
    localPosition_ = p;
    touch();
}
void Transform::setLocalRotation(const Quat& q) {
    const Vec4 v(q.x, q.y, q.z, q.w);
    // The square can overflow too: a component of 1e20 is finite, but its square exceeds the float
    // range, so the rotation is refused.
    if (!std::isfinite(glm::dot(v, v))) return refuse("rotation", v);  // finite iff its length is
    localRotation_ = glm::normalize(q);
    touch();
}
void Transform::setLocalScale(const Vec3& s) {
    if (!isSaneVector(s)) return refuse("scale", s);
    localScale_ = s;
    touch();
}

void Transform::touch() {
    ++version_;
    for (GameObject* child : owner_->children()) {
        Transform& t = child->transform();
        if (child->children().empty())
            ++t.version_;  // most are leaves: no call for them
        else
            t.touch();
    }
}

const Transform::Placement& Transform::world() const {
    // version_ starts at 1 and cachedVersion_ at 0, so the first read computes.
    if (cachedVersion_ == version_) return world_;
    // The same sums as a walk up the parents gives, each parent's from its own cache.
    if (const Transform* p = parent()) {
        const Placement& pw = p->world();
        // Scale, then rotate, then move: under an unrotated parent at (10, 0, 0) with scale 2,
        // local (1, 0, 0) lands at (12, 0, 0).
        world_.position = pw.position + pw.rotation * (pw.scale * localPosition_);
        world_.rotation = glm::normalize(pw.rotation * localRotation_);
        world_.scale = pw.scale * localScale_;
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    cachedVersion_ = version_;
    return world_;
}

Vec3 Transform::position() const { return world().position; }

void Transform::setPosition(const Vec3& pos) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(pos) : pos);
}

Quat Transform::rotation() const { return world().rotation; }

void Transform::setRotation(const Quat& q) {
    const Transform* p = parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    setLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

void Transform::setPositionAndRotation(const Vec3& pos, const Quat& q) {
    setPosition(pos);
    setRotation(q);
}

Vec3 Transform::lossyScale() const { return world().scale; }

void Transform::translate(const Vec3& d, Space relativeTo) {
    setPosition(position() + (relativeTo == Space::Self ? transformDirection(d) : d));
}

void Transform::rotate(const Vec3& euler, Space relativeTo) {
    const Quat q = quatFromEuler(euler);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(const Vec3& axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        setLocalRotation(localRotation_ * angleAxis(degrees, axis));
    else
        setRotation(angleAxis(degrees, axis) * rotation());
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat q = angleAxis(degrees, axis);
    // Turns the offset from the point, then the object itself by the same angle: 180 degrees about
    // Y through the origin takes (1, 0, 0) to (-1, 0, 0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 dir = target - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays.
    if (sqrMagnitude(dir) < 1e-12f) return;
    setRotation(lookRotation(dir, worldUp));
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return position() + rotation() * (lossyScale() * local);
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    const Vec3 s = lossyScale();
    // A flattened axis divides by 1 instead of 0: scale (2, 0, 1) divides by (2, 1, 1).
    const Vec3 safe(s.x != 0 ? s.x : 1, s.y != 0 ? s.y : 1, s.z != 0 ? s.z : 1);
    return (glm::inverse(rotation()) * (world - position())) / safe;
}

Mat4 Transform::localToWorldMatrix() const {
    if (matrixVersion_ == version_) return matrix_;
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    const Transform* p = parent();
    // The full matrix product keeps the shear of a rotated child under uneven parent scale, which
    // the per-axis scale in world() cannot express.
    matrix_ = p ? p->localToWorldMatrix() * local : local;
    matrixVersion_ = version_;
    return matrix_;
}

}  // namespace engine
