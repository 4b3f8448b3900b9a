#pragma once
#include <cstdint>

#include "engine/Engine.h"

namespace game {

class PlaySounds;

// The lights fail once: the player is stopped, the scene's ambient light flickers and goes
// black, Vorrelle breathes in the dark, and the light comes back with her face in view or with
// a boom. Then the player moves again and this object is gone. The light that comes back is the
// level's own ambient as it was before the failure: a white one would light a dark cellar
// evenly for the rest of the level.
class FlashlightOff : public engine::Component {
  public:
    float r = 0, g = 0, b = 0;  // not read
    engine::Ref<engine::GameObject> soundHolder;
    engine::Ref<engine::GameObject> soundHolder2;  // carries FootStepScript2
    engine::Ref<engine::GameObject> stopMovement;  // carries FPSControllerNEW
    engine::Ref<engine::GameObject> touchArea;
    engine::Ref<engine::GameObject> animationHolder;
    engine::Ref<engine::GameObject> face;
    engine::Ref<engine::GameObject> joystick;
    engine::Ref<engine::GameObject> joystickScript;
    std::int32_t number = 0;  // 1: the face ending, 2: the boom ending

    static constexpr engine::Vec3 kDim{0.29f, 0.33f, 0.38f};
    static constexpr engine::Vec3 kWhite{1, 1, 1};
    static constexpr engine::Vec3 kBlack{0, 0, 0};
    static constexpr double kFlickerSeconds = 0.1;
    static constexpr double kBlackSeconds = 1.0;
    static constexpr double kBreathSeconds = 2.7;
    static constexpr double kLightOnSeconds = 1.5;
    static constexpr double kFaceSeconds = 3.7;
    static constexpr std::int32_t kFaceEnding = 1;

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;
    virtual engine::Sequence flickerLight();
    virtual engine::Sequence LightOn();

    static void describe(engine::Fields<FlashlightOff>& f) {
        f.field("r", &FlashlightOff::r)
            .field("g", &FlashlightOff::g)
            .field("b", &FlashlightOff::b)
            .field("soundHolder", &FlashlightOff::soundHolder)
            .field("soundHolder2", &FlashlightOff::soundHolder2)
            .field("stopMovement", &FlashlightOff::stopMovement)
            .field("touchArea", &FlashlightOff::touchArea)
            .field("animationHolder", &FlashlightOff::animationHolder)
            .field("face", &FlashlightOff::face)
            .field("joystick", &FlashlightOff::joystick)
            .field("joystickScript", &FlashlightOff::joystickScript)
            .field("number", &FlashlightOff::number);
    }

  private:
    engine::Vec3 levelAmbient_{kWhite};  // taken when the lights fail
    void setMovement(bool on);
    void cue(void (PlaySounds::*which)());
};

}  // namespace game
