#include "engine/core/Math.h"

namespace engine {

Quat angleAxis(float degrees, const Vec3& axis) {
    // Turns by nothing are common (Euler angles with one axis set); sin(±0) is ±0 and cos(±0)
    // is 1, so this is what the general formula gives, without the two calls.
    if (degrees == 0) return Quat(1.0f, glm::normalize(axis) * (degrees * kDeg2Rad * 0.5f));
    return glm::angleAxis(degrees * kDeg2Rad, glm::normalize(axis));
}

Quat quatFromEuler(const Vec3& d) {
    // Applied z first, then x, then y, each about the fixed axes: R = Ry * Rx * Rz.
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

static float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle such as -0.000001 rounds to exactly 360 after the addition; this keeps
    // the result below 360.
    if (a >= 359.9999f) a = 0.0f;
    return a;
}

Vec3 eulerFromQuat(const Quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    // In Ry * Rx * Rz this entry is -sin x. The clamp stops rounding from giving asin a value
    // outside its domain.
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {  // looking straight up or down: roll folds into yaw
        // Here cos x is near 0, so the entries used above nearly vanish. With z taken as 0, these
        // two are -sin y and cos y.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = normalizedOrZero(forward);
    if (f == Vec3(0)) return kIdentityQuat;
    Vec3 r = glm::cross(up, f);
    if (sqrMagnitude(r) < 1e-10f) r = glm::cross(Vec3(0, 0, 1) == f ? Vec3(0, 1, 0) : Vec3(1, 0, 0), f);
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, clamp01(t))); }

float angleBetween(const Quat& a, const Quat& b) {
    // q and -q are the same rotation, hence abs. The dot is the cosine of half the angle: 0.7071
    // gives 45, doubled to 90.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

float angleBetween(const Vec3& a, const Vec3& b) {
    const float l = std::sqrt(sqrMagnitude(a) * sqrMagnitude(b));
    if (l < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(a, b) / l, -1.0f, 1.0f)) * kRad2Deg;
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = angleBetween(from, to);
    if (angle <= 0.0f) return to;
    return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float deltaAngle(float current, float target) {
    // From 350 to 10 the difference is -340, and adding 360 gives 20.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    const Vec3 delta = target - current;
    const float dist = magnitude(delta);
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + delta / dist * maxDistance;
}

Vec3 normalizedOrZero(const Vec3& v) {
    const float l = magnitude(v);
    return l > 1e-5f ? v / l : Vec3(0);
}

}  // namespace engine
