/*
 * Keeps the list of enabled cameras and converts between world space, screen pixels and the
 * matrices for drawing. onEnable adds a camera to the list, onDisable and the destructor remove
 * it, and main picks from it. Screen conversions and projection use the same aspect and clamped
 * field of view, so a picked point matches the drawn one.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace engine {
namespace {
std::vector<Camera*>& enabledList() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

ENGINE_COMPONENT(Camera)

const std::vector<Camera*>& Camera::enabledCameras() {
    return enabledList();
}
Camera::~Camera() {
    // Removing an absent camera does nothing, so this is harmless after an earlier onDisable.
    Camera::onDisable();
}
void Camera::onEnable() {
    enabledList().push_back(this);
}
void Camera::onDisable() {
    auto& l = enabledList();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Camera* Camera::main() {
    const auto& l = enabledList();
    for (Camera* c : l)
        if (c->gameObject().compareTag("MainCamera")) return c;
    return l.empty() ? nullptr : l.front();
}

float Camera::aspect() const {
    // A screen of size 0 counts as 1 pixel, which avoids a division by zero.
    return static_cast<float>(std::max(1, Screen::width())) /
           static_cast<float>(std::max(1, Screen::height()));
}

float Camera::tanHalfFov() const {
    return std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * 0.5f * kDeg2Rad);
}

Vec3 Camera::screenToWorldPoint(const Vec3& s) const {
    // Maps pixels to -1..1: x = 600 on a width of 800 gives 0.5.
    const float x = 2.0f * s.x / static_cast<float>(std::max(1, Screen::width())) - 1.0f;
    const float y = 2.0f * s.y / static_cast<float>(std::max(1, Screen::height())) - 1.0f;
    const float t = tanHalfFov();
    const Vec3 local(x * t * aspect() * s.z, y * t * s.z, s.z);
    return transform().position() + transform().rotation() * local;
}

Ray Camera::screenPointToRay(const Vec2& s) const {
    const Vec3 onNear = screenToWorldPoint(Vec3(s, nearClipPlane));
    // Depth 1 is used because at depth 0 every screen point falls on the eye and gives no
    // direction.
    const Vec3 dir = normalizedOrZero(screenToWorldPoint(Vec3(s, 1.0f)) - transform().position());
    return Ray{onNear, dir};
}

Vec3 Camera::worldToScreenPoint(const Vec3& w) const {
    const Vec3 local = glm::inverse(transform().rotation()) * (w - transform().position());
    const float t = tanHalfFov();
    // Points in the camera's plane have no screen position; keep the division finite.
    const float z = std::abs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
    const float x = local.x / (z * t * aspect());
    const float y = local.y / (z * t);
    // The third value is the unadjusted depth; negative means behind the camera.
    return Vec3((x + 1.0f) * 0.5f * static_cast<float>(Screen::width()),
                (y + 1.0f) * 0.5f * static_cast<float>(Screen::height()), local.z);
}

Mat4 Camera::viewMatrix() const {
    const Mat4 world =
        glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // Our eye looks along +z; GL's along -z.
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    // Near stays above 0 and far beyond near, or the perspective matrix would degenerate.
    const float n = std::max(1e-4f, nearClipPlane);
    const float f = std::max(n * 1.001f, farClipPlane);
    return glm::perspective(std::clamp(fieldOfView, 0.01f, 179.0f) * kDeg2Rad, aspect(), n, f);
}

}  // namespace engine
