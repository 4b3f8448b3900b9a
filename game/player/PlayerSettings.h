#pragma once
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/TouchLookArea.h"
#include "game/player/CameraFollowExample.h"

namespace game {

// The player's control settings on the player rig, read from the store every frame: field of
// view, inverted look, the mouse's and right stick's own look speeds (kept apart from the touch
// look speed, which the look component applies to every look input), mouse capture while the
// player has control, the touch joystick shown only while touch is the device in use, and the
// centre dot while the mouse or a controller taps the centre.
class PlayerSettings : public engine::Component {
  public:
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::TouchLookArea> lookArea;
    engine::Ref<CameraFollowExample> look;
    engine::Ref<engine::GameObject> joystick;  // its images, and its first child's
    engine::Ref<engine::GameObject> crosshair;

    // At 100 %: degrees per pixel of mouse movement, and per second at full right stick.
    static constexpr float kMouseDegreesPerPixel = 0.15f;
    static constexpr float kStickDegreesPerSecond = 180.0f;

    // The camera's vertical angle for the field-of-view setting on a screen of this size: the
    // setting itself, or on an upright screen the angle that makes the setting the width's.
    static float verticalFieldOfView(float setting, float width, float height);

    void awake() override;
    void update() override;

    static void describe(engine::Fields<PlayerSettings>& f) {
        f.field("camera", &PlayerSettings::camera)
            .field("lookArea", &PlayerSettings::lookArea)
            .field("look", &PlayerSettings::look)
            .field("joystick", &PlayerSettings::joystick)
            .field("crosshair", &PlayerSettings::crosshair);
    }
};

}  // namespace game
