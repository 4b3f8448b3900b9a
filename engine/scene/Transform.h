#pragma once
// Placement of an object: local position, rotation and scale relative to its parent, and the
// world placement derived from them. A value that is not finite or beyond kMaxWorldValue (from
// a scene, --set, a clip or a component) is refused with a warning naming the object, and the
// placement keeps its previous value: physics and rendering never see it.
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const;
    std::weak_ptr<void> lifeToken() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    Vec3 lossyScale() const;
    void setPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    void translate(const Vec3& delta, Space relativeTo = Space::Self);
    // Rotates by Euler angles (degrees), about the own axes or the world axes.
    void rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& worldPoint, const Vec3& worldUp = Vec3(0, 1, 0));

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }
    Mat4 localToWorldMatrix() const;

    // Grows whenever this placement or that of any ancestor changes (a cheap change test).
    unsigned long long worldVersion() const { return version_; }

private:
    friend class GameObject;
    // A change here moves every descendant too: their versions grow with it, so reading a
    // version, or a world placement cached at it, never walks up the parents.
    void touch();
    struct Placement {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const Placement& world() const;
    template <class V>
    void refuse(const char* what, const V& value);
    GameObject* owner_;
    Vec3 localPosition_{0};
    Quat localRotation_{kIdentityQuat};
    Vec3 localScale_{1};
    unsigned long long version_ = 1;
    mutable unsigned long long cachedVersion_ = 0;  // the version world_ was computed at
    mutable Placement world_{};
    mutable unsigned long long matrixVersion_ = 0;  // the version matrix_ was computed at
    mutable Mat4 matrix_{1.0f};
    unsigned char warned_ = 0;  // one warning per kind of value, not one per frame
};

}  // namespace engine
