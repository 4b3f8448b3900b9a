#include "game/player/MainCamera.h"

#include <algorithm>
#include <cmath>

namespace game {
using engine::Input;
using engine::Quat;
using engine::Vec3;

namespace {
// Component-wise blend of two rotations, normalised, the shorter way round.
Quat nlerp(const Quat& a, Quat b, float t) {
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(Quat(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                               a.z + (b.z - a.z) * t));
}
}  // namespace

// Runs when the component is created and each time it becomes active again.
void MainCamera::Init() {
    currentDistance = distance;
    position = transform().position();
    rotation = currentRotation = desiredRotation = transform().rotation();
    xDeg = engine::angleBetween(Vec3(1, 0, 0), transform().right());
    yDeg = engine::angleBetween(Vec3(0, 1, 0), transform().up());
}

void MainCamera::lateUpdate() {
    const int n = Input::touchCount();
    if (n == 0) return;
    if (!target) {
        if (!warned_) engine::Log::warning("MainCamera on ", gameObject().path(), " has no target");
        warned_ = true;
        return;
    }
    const float dt = engine::Time::deltaTime();
    const int half = engine::Screen::width() / 2;
    // Each repetition reads the first touch: two fingers apply the first one's drag twice.
    for (int i = 0; i < n; ++i) {
        if (Input::touchCount() == 0) continue;
        const engine::Touch& t = Input::getTouch(0);
        if (!(t.position.x > static_cast<float>(half))) continue;
        // An extreme rotateSpeed must not leave a non-finite angle behind.
        const float x = xDeg + t.deltaPosition.x * rotateSpeed * dt;
        const float y = yDeg - t.deltaPosition.y * rotateSpeed * dt;
        if (std::isfinite(x)) xDeg = x;
        if (std::isfinite(y)) yDeg = std::clamp(y, -kMaxPitch, kMaxPitch);
        desiredRotation = engine::quatFromEuler(Vec3(yDeg, xDeg, 0));
        currentRotation = transform().rotation();
        const Quat eased =
            nlerp(transform().rotation(), desiredRotation, engine::clamp01(dt * zoomDampening));
        target->setRotation(eased);
        transform().setRotation(eased);
        position = target->position() - (rotation * Vec3(0, 0, 1)) * currentDistance;
        transform().setPosition(position);
    }
}

ENGINE_COMPONENT(MainCamera)

}  // namespace game
