#include "game/player/CameraFollowExample.h"

#include <algorithm>
#include <cmath>

namespace game {
using engine::Vec3;

saveSensitivityData* CameraFollowExample::findHolder() {
    SensData = senseHolder ? senseHolder->getComponent<saveSensitivityData>() : nullptr;
    if (!SensData && !warnedHolder_) {
        warnedHolder_ = true;
        engine::Log::warning("CameraFollowExample on ", gameObject().path(),
                             ": senseHolder has no saveSensitivityData");
    }
    return SensData.get();
}

// The speeds are taken here rather than when the component is created: gameController fills
// the holder in its own creation hook, which may run after ours, and start() follows every
// creation hook of the scene.
void CameraFollowExample::start() {
    const saveSensitivityData* holder = findHolder();
    const float s = holder ? holder->sliderValue : 0;
    PitchSpeed = s * kPitchShare;
    YawSpeed = s;
}

void CameraFollowExample::update() {
    // The tilt takes the turn speed of the previous frame, so a new sensitivity reaches it a
    // frame after the turn.
    PitchSpeed = playerActive && playerActive->activeSelf() ? YawSpeed * kPitchShare : 0;
    if (const saveSensitivityData* holder = findHolder()) YawSpeed = holder->sliderValue;
    if (!RotateJoystick) return;

    const float dt = engine::Time::deltaTime();
    const float h = RotateJoystick->getAxis("Horizontal");
    const float v = RotateJoystick->getAxis("Vertical");
    // An extreme sensitivity or drag must not leave a non-finite angle behind.
    const float tilt = rotationx + dt * v * PitchSpeed * kDegreesPerUnit;
    const float turn = dt * h * YawSpeed * kDegreesPerUnit;
    if (std::isfinite(tilt)) rotationx = tilt;
    if (player && std::isfinite(turn)) player->rotate(Vec3(0, 1, 0), turn, engine::Space::Self);
    rotationx = std::clamp(rotationx, -kMaxTilt, kMaxTilt);
    if (playerHead) {
        const float r = playerHead->localEulerAngles().y;
        playerHead->setLocalEulerAngles(Vec3(-rotationx, 0, r));
    }
}

ENGINE_COMPONENT(CameraFollowExample)

}  // namespace game
