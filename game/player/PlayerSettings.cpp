#include "game/player/PlayerSettings.h"

#include <cmath>

#include "engine/ui/Image.h"
#include "game/state/GameSettings.h"

namespace game {
using engine::Input;

float PlayerSettings::verticalFieldOfView(float setting, float width, float height) {
    if (width <= 0 || height <= 0 || width >= height) return setting;
    // Held upright, the setting spans the narrow side: the view is as wide as a landscape
    // screen's is high, not a keyhole.
    const float half = glm::radians(setting) / 2;
    return glm::degrees(2 * std::atan(std::tan(half) * height / width));
}

void PlayerSettings::awake() {
    settings::useKeyBindings();
}

void PlayerSettings::update() {
    if (camera) camera->fieldOfView = verticalFieldOfView(
                    static_cast<float>(settings::read(settings::fieldOfView)),
                    static_cast<float>(engine::Screen::width()),
                    static_cast<float>(engine::Screen::height()));

    if (lookArea) {
        // The look component turns by axis × 5 × touch speed: divide that speed out again.
        const saveSensitivityData* holder = look ? look->SensData.get() : nullptr;
        const float touch = holder && holder->sliderValue > 0 ? holder->sliderValue : 150.0f;
        const float degreesPerUnit = CameraFollowExample::kDegreesPerUnit * touch;
        lookArea->stickScale = kStickDegreesPerSecond *
                               settings::fraction(settings::stickSensitivity) / degreesPerUnit;
        // A mouse movement counts per 1/60 s, like a drag.
        lookArea->mouseScale = kMouseDegreesPerPixel *
                               settings::fraction(settings::mouseSensitivity) /
                               (degreesPerUnit * engine::TouchLookArea::kReferenceFrameTime);
        lookArea->invertVertical = settings::read(settings::invertLook) != 0;
    }

    // The mouse looks while the player has control.
    if (look && look->isActiveAndEnabled() && engine::Time::timeScale() > 0)
        Input::requestCursorCapture();

    const bool touch = Input::lastDevice() == Input::Device::Touch && !Input::cursorCaptured();
    if (joystick) {
        if (auto* image = joystick->getComponent<engine::Image>()) image->setEnabled(touch);
        if (engine::GameObject* knob = joystick->child(0))
            if (auto* image = knob->getComponent<engine::Image>()) image->setEnabled(touch);
    }
    if (crosshair) {
        const bool centreTaps =
            Input::cursorCaptured() || Input::lastDevice() == Input::Device::Controller;
        if (crosshair->activeSelf() != centreTaps) crosshair->setActive(centreTaps);
    }
}

ENGINE_COMPONENT(PlayerSettings)

}  // namespace game
