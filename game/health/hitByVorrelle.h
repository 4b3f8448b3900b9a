#pragma once
#include "engine/Engine.h"

namespace engine {
class Image;
}

namespace game {

// The flying head strikes: the player falls, loses 50 health, sees a blood flash and gets the
// controls back eight seconds later.
class hitByVorrelle : public engine::Component {
  public:
    engine::Ref<engine::GameObject> animHolder;    // head-bob holder; plays "PlayerFall"
    engine::Ref<engine::GameObject> stopMovement;  // FPSControllerNEW and PlayerHealth
    engine::Ref<engine::GameObject> stopVorrelle;  // the roaming Vorrelle, hidden meanwhile
    engine::Ref<engine::GameObject> swipeArea;
    engine::Ref<engine::GameObject> joystick;
    engine::Ref<engine::GameObject> joystickScript;
    engine::Ref<engine::GameObject> optionButton;
    engine::Ref<engine::GameObject> soundHolder;
    engine::Ref<engine::GameObject> playerStop;       // "Main Camera", found at start
    engine::Ref<engine::Component> playerStopscript;  // its CameraFollowExample
    engine::Ref<engine::Image> bloodScreenVorrelle;

    static constexpr const char* kFallClip = "PlayerFall";
    static constexpr float kDamage = 50;
    static constexpr float kOverlayRise = 0.5f;
    static constexpr double kFlashInSeconds = 0.3;
    static constexpr double kFallSeconds = 1;
    static constexpr double kFlashOutSeconds = 4;
    static constexpr double kRecoverSeconds = 7;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    virtual engine::Sequence startAgain();

    static void describe(engine::Fields<hitByVorrelle>& f) {
        using H = hitByVorrelle;
        f.field("animHolder", &H::animHolder)
            .field("stopMovement", &H::stopMovement)
            .field("stopVorrelle", &H::stopVorrelle)
            .field("swipeArea", &H::swipeArea)
            .field("joystick", &H::joystick)
            .field("joystickScript", &H::joystickScript)
            .field("optionButton", &H::optionButton)
            .field("soundHolder", &H::soundHolder)
            .field("playerStop", &H::playerStop)
            .field("playerStopscript", &H::playerStopscript)
            .field("bloodScreenVorrelle", &H::bloodScreenVorrelle)
            .op("startAgain", &H::startAgain);
    }
};

}  // namespace game
