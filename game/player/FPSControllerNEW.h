#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "game/player/NewJoystickScript.h"

namespace game {

// First-person movement from the on-screen stick: walking at speeds scaled by the stick's
// deflection, falling under gravity with reduced control in the air, head-bob pace and the
// footstep component's walking flag. Turning is the look component's job.
class FPSControllerNEW : public engine::Component {
  public:
    engine::Ref<NewJoystickScript> joystick;
    float forwardSpeed = 4;
    float backwardSpeed = 1;
    float sidestepSpeed = 1;
    float inAirMultiplier = 0.25f;
    engine::Ref<engine::GameObject> footstepScriptHolder;
    engine::Ref<engine::GameObject> headBobAnimHolder;

    // Kept for scenes that set them; movement does not use them.
    engine::Ref<engine::Transform> cameraPivot;
    float jumpSpeed = 8;
    engine::Vec2 rotationSpeed{50, 25};
    float tiltPositiveYAxis = 0.6f;
    float tiltNegativeYAxis = 0.4f;
    float tiltXAxisMinimum = 0.1f;
    engine::Vec3 cameraVelocity{0};
    bool canJump = true;
    engine::Ref<engine::GameObject> rotateControll;
    int startingPitch = 4;
    engine::Ref<engine::AudioSource> audio;

    engine::Transform* thisTransform = nullptr;
    engine::Ref<engine::CharacterController> character;
    // Only the vertical part changes: fall speed gathered in the air.
    engine::Vec3 velocity{0};

    static constexpr float kMinDirection = 0.00001f;
    static constexpr float kSlowBob = 0.54f;
    static constexpr float kMediumBob = 0.64f;
    static constexpr float kFullBob = 1.0f;

    void awake() override;
    void start() override;
    void update() override;
    // Switches the controller off, as any other component may.
    void OnEndGame() { setEnabled(false); }

    static void describe(engine::Fields<FPSControllerNEW>& f) {
        f.field("joystick", &FPSControllerNEW::joystick)
            .field("forwardSpeed", &FPSControllerNEW::forwardSpeed)
            .field("backwardSpeed", &FPSControllerNEW::backwardSpeed)
            .field("sidestepSpeed", &FPSControllerNEW::sidestepSpeed)
            .field("inAirMultiplier", &FPSControllerNEW::inAirMultiplier)
            .field("footstepScriptHolder", &FPSControllerNEW::footstepScriptHolder)
            .field("headBobAnimHolder", &FPSControllerNEW::headBobAnimHolder)
            .field("cameraPivot", &FPSControllerNEW::cameraPivot)
            .field("jumpSpeed", &FPSControllerNEW::jumpSpeed)
            .field("rotationSpeed", &FPSControllerNEW::rotationSpeed)
            .field("tiltPositiveYAxis", &FPSControllerNEW::tiltPositiveYAxis)
            .field("tiltNegativeYAxis", &FPSControllerNEW::tiltNegativeYAxis)
            .field("tiltXAxisMinimum", &FPSControllerNEW::tiltXAxisMinimum)
            .field("cameraVelocity", &FPSControllerNEW::cameraVelocity)
            .field("canJump", &FPSControllerNEW::canJump)
            .field("rotateControll", &FPSControllerNEW::rotateControll)
            .field("startingPitch", &FPSControllerNEW::startingPitch)
            .field("audio", &FPSControllerNEW::audio)
            .field("velocity", &FPSControllerNEW::velocity)
            .op("OnEndGame", &FPSControllerNEW::OnEndGame);
    }

  private:
    void setHeadBobSpeed(float speed);
    bool warned_ = false;
};

}  // namespace game
