/*
 * Drags add up in xDeg and yDeg, from which lateUpdate() builds the desired rotation and eases
 * both camera and target towards it. Init() seeds this state from the current transform whenever
 * the component is enabled.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// A look camera turned by dragging on the right half of the screen; it turns its target with
// it and sits `distance` behind it.
class MainCamera : public engine::Component {
  public:
    engine::Ref<engine::Transform> target;
    float distance = 0;
    // Degrees per pixel, scaled by frame time: 10 pixels in a 0.02 s frame add 10 * 100 * 0.02 =
    // 20.
    float rotateSpeed = 100;
    // Share of the remaining turn per second, capped at the whole: a 0.02 s frame covers a tenth.
    float zoomDampening = 5;
    float xDeg = 0;
    float yDeg = 0;
    // Copied from distance in Init(), so later changes to distance wait for the next Init().
    float currentDistance = 0;
    engine::Quat currentRotation{engine::kIdentityQuat};
    engine::Quat desiredRotation{engine::kIdentityQuat};
    engine::Quat rotation{engine::kIdentityQuat};
    engine::Vec3 position{0};

    static constexpr float kMaxPitch = 45;

    void onEnable() override { Init(); }
    void lateUpdate() override;
    void Init();

    static void describe(engine::Fields<MainCamera>& f) {
        f.field("target", &MainCamera::target)
            .field("distance", &MainCamera::distance)
            .field("rotateSpeed", &MainCamera::rotateSpeed)
            .field("zoomDampening", &MainCamera::zoomDampening)
            .field("xDeg", &MainCamera::xDeg)
            .field("yDeg", &MainCamera::yDeg)
            .field("currentDistance", &MainCamera::currentDistance)
            .field("currentRotation", &MainCamera::currentRotation)
            .field("desiredRotation", &MainCamera::desiredRotation)
            .field("rotation", &MainCamera::rotation)
            .field("position", &MainCamera::position)
            .op("Init", &MainCamera::Init);
    }

  private:
    bool warned_ = false;
};

}  // namespace game
