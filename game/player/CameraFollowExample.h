#pragma once
#include "engine/Engine.h"
#include "engine/ui/TouchLookArea.h"
#include "game/state/saveSensitivityData.h"

namespace game {

// Drag look: turns the player about its vertical axis from the look area's "Horizontal" axis
// and tilts the head from "Vertical", at speeds taken from the sensitivity holder.
class CameraFollowExample : public engine::Component {
  public:
    engine::Ref<engine::TouchLookArea> RotateJoystick;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Transform> playerHead;
    engine::Ref<engine::GameObject> playerActive;
    engine::Ref<engine::GameObject> senseHolder;
    engine::Ref<saveSensitivityData> SensData;
    float YawSpeed = 10;
    float PitchSpeed = 10;
    float rotationx = 0;

    static constexpr float kDegreesPerUnit = 5;
    static constexpr float kPitchShare = 0.5f;
    static constexpr float kMaxTilt = 80;

    void start() override;
    void update() override;

    static void describe(engine::Fields<CameraFollowExample>& f) {
        f.field("RotateJoystick", &CameraFollowExample::RotateJoystick)
            .field("player", &CameraFollowExample::player)
            .field("playerHead", &CameraFollowExample::playerHead)
            .field("playerActive", &CameraFollowExample::playerActive)
            .field("senseHolder", &CameraFollowExample::senseHolder)
            .field("SensData", &CameraFollowExample::SensData)
            .field("YawSpeed", &CameraFollowExample::YawSpeed)
            .field("PitchSpeed", &CameraFollowExample::PitchSpeed)
            .field("rotationx", &CameraFollowExample::rotationx);
    }

  private:
    // The holder on senseHolder, or null (warned once).
    saveSensitivityData* findHolder();
    bool warnedHolder_ = false;
};

}  // namespace game
