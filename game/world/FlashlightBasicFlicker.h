#pragma once
#include <array>

#include "engine/Engine.h"

namespace engine {
class Light;
}

namespace game {

// Now and then the flashlight misbehaves: a stutter, a slow dimming to darkness, or a burst of
// random brightness. Afterwards the light is back at the brightness it had at the start.
class FlashlightBasicFlicker : public engine::Component {
  public:
    float delayTimeBeforeEffect = 60;  // mean seconds between disturbances
    float delayTimeOffset = 20;        // half-width of the random spread

    static constexpr float kFadeStep = 0.02f;  // intensity taken off each frame of a fade
    static constexpr int kRandomFrames = 45;
    static constexpr float kRandomMinimum = 0.1f;
    static constexpr int kKinds = 3;
    // Waits of the stutter, its steps going dark, bright, dark ... and ending bright.
    static constexpr std::array<double, 9> kMildWaits{0.2, 0.1, 0.1, 0.1, 0.2, 0.1, 0.2, 0.2, 0.1};
    // Waits of the stutter after a fade, going bright, dark ... and ending bright.
    static constexpr std::array<double, 4> kFadeStutterWaits{0.1, 0.1, 0.1, 0.2};

    void awake() override;
    void update() override;

    virtual void GenerateMaxTime();
    virtual engine::Sequence MildFlicker();
    virtual engine::Sequence FadeFlicker();
    virtual engine::Sequence RandomIntensity();

    float timerValue() const { return timer; }
    float timerMaxValue() const { return timerMax; }

    static void describe(engine::Fields<FlashlightBasicFlicker>& f) {
        f.field("delayTimeBeforeEffect", &FlashlightBasicFlicker::delayTimeBeforeEffect)
            .field("delayTimeOffset", &FlashlightBasicFlicker::delayTimeOffset)
            .op("GenerateMaxTime", &FlashlightBasicFlicker::GenerateMaxTime)
            .op("MildFlicker", &FlashlightBasicFlicker::MildFlicker)
            .op("FadeFlicker", &FlashlightBasicFlicker::FadeFlicker)
            .op("RandomIntensity", &FlashlightBasicFlicker::RandomIntensity);
    }

  private:
    void set(float intensity);
    void bright() { set(startIntensity); }

    float timer = 0;
    float timerMax = 60;
    float startIntensity = 0;
    float currentIntensity = 0;
    engine::Ref<engine::Light> light_;
};

}  // namespace game
