#pragma once
// Vector and rotation helpers. Space: x right, y up, z forwards; angles in degrees.
// Euler angles (x, y, z) mean: rotate z about z, then x about x, then y about y.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in 0..1

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline const Quat kIdentityQuat{1.0f, 0.0f, 0.0f, 0.0f};

Quat quatFromEuler(const Vec3& degrees);
// Angles in [0, 360) for each axis, like the inverse of quatFromEuler.
Vec3 eulerFromQuat(const Quat& q);
Quat angleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+z) points along `forward` with `up` as close to up as possible.
Quat lookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat slerp(const Quat& a, const Quat& b, float t);  // t clamped to 0..1
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
float angleBetween(const Quat& a, const Quat& b);  // degrees, 0..180
float angleBetween(const Vec3& a, const Vec3& b);  // degrees, 0..180

// Positions, scales and shape sizes beyond this, or not finite, are refused where they enter
// the world: the physics library squares and multiplies them, and once that overflows (from
// about 1e18) it corrupts its memory. No level comes anywhere near; this leaves room for
// products of four.
constexpr float kMaxWorldValue = 1e9f;
// False for NaN too.
inline bool isSaneValue(float v) {
    return std::abs(v) <= kMaxWorldValue;
}
template <int N>
bool isSaneVector(const glm::vec<N, float>& v) {
    for (int i = 0; i < N; ++i)
        if (!isSaneValue(v[i])) return false;
    return true;
}

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Signed shortest difference between two angles, in -180..180.
float deltaAngle(float current, float target);
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
inline float sqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
inline float magnitude(const Vec3& v) { return glm::length(v); }
// Unit vector, or zero when the input is (nearly) zero.
Vec3 normalizedOrZero(const Vec3& v);

}  // namespace engine
