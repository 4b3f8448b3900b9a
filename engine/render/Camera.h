#pragma once
// The eye the frame is drawn from: its object's position, looking along its forward axis (+z).
// Screen points are pixels from the lower-left corner of the screen (Screen::width/height);
// the third coordinate of a screen point is the distance in front of the camera along its
// forward axis.
#include <vector>

#include "engine/core/Ray.h"
#include "engine/scene/Registry.h"

namespace engine {

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color clearColor{0, 0, 0, 1};

    // The first enabled camera on an active object tagged "MainCamera", else the first enabled
    // camera on an active object; null when there is none.
    static Camera* main();
    static const std::vector<Camera*>& enabledCameras();

    float aspect() const;
    Vec3 screenToWorldPoint(const Vec3& screen) const;
    // From the near plane through the screen point, direction of unit length.
    Ray screenPointToRay(const Vec2& screen) const;
    Vec3 worldToScreenPoint(const Vec3& world) const;

    Mat4 viewMatrix() const;        // world to eye space (GL: looking down -z)
    Mat4 projectionMatrix() const;  // for the current screen's aspect

    ~Camera() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<Camera>& f) {
        f.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane)
            .field("clearColor", &Camera::clearColor);
    }

  private:
    float tanHalfFov() const;
};

}  // namespace engine
