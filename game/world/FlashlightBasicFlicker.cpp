/*
 * Counts frame time up to a randomly drawn limit, then starts one of three light effects as a
 * sequence and draws the next limit. The effects change the light through one setter and finish at
 * the intensity captured in awake, so that capture has to come before the first effect.
 */
#include "game/world/FlashlightBasicFlicker.h"

#include "engine/render/Light.h"

namespace game {
using engine::wait;

void FlashlightBasicFlicker::awake() {
    light_ = getComponent<engine::Light>();
    if (light_)
        startIntensity = currentIntensity = light_->intensity();
    else
        engine::Log::warning("FlashlightBasicFlicker on \"", gameObject().path(),
                             "\" needs a Light on the same object; it will not flicker");
    GenerateMaxTime();
}

void FlashlightBasicFlicker::GenerateMaxTime() {
    // With the defaults 60 and 20 the limit lies between 40 and 80 seconds.
    timerMax = delayTimeBeforeEffect + engine::Random::range(-delayTimeOffset, delayTimeOffset);
}

void FlashlightBasicFlicker::update() {
    timer += engine::Time::deltaTime();
    if (!(timer > timerMax)) return;
    timer = 0;
    GenerateMaxTime();
    switch (engine::Random::range(0, kKinds)) {
        case 0:
            startSequence(MildFlicker());
            break;
        case 1:
            startSequence(FadeFlicker());
            break;
        default:
            startSequence(RandomIntensity());
            break;
    }
}

void FlashlightBasicFlicker::set(float intensity) {
    currentIntensity = intensity;
    // The value is recorded even without a Light, because FadeFlicker steps down from it.
    if (light_) light_->setIntensity(currentIntensity);
}

engine::Sequence FlashlightBasicFlicker::MildFlicker() {
    // Nine waits make index 8 a dark step, so the closing bright() is what relights the lamp.
    for (size_t i = 0; i < kMildWaits.size(); ++i) {
        set(i % 2 == 0 ? 0.0f : startIntensity);
        co_await wait(kMildWaits[i]);
    }
    bright();
}

engine::Sequence FlashlightBasicFlicker::FadeFlicker() {
    // From wherever the light is now, so a light at 0 ends its fade after one frame.
    for (bool fading = true; fading;) {
        // From 0.05 the steps are 0.03, 0.01, then -0.01, which is clamped to 0 and ends the loop.
        // The step is per frame, so a higher frame rate fades faster.
        float next = currentIntensity - kFadeStep;
        if (next < 0) {
            next = 0;
            fading = false;
        }
        set(next);
        co_await engine::nextFrame();
    }
    for (size_t i = 0; i < kFadeStutterWaits.size(); ++i) {
        set(i % 2 == 0 ? startIntensity : 0.0f);
        co_await wait(kFadeStutterWaits[i]);
    }
    bright();
}

engine::Sequence FlashlightBasicFlicker::RandomIntensity() {
    // Counted in frames, not seconds: at 60 frames per second the burst lasts about 0.75 seconds.
    for (int counter = 0; counter < kRandomFrames; ++counter) {
        set(engine::Random::range(kRandomMinimum, startIntensity));
        co_await engine::nextFrame();
    }
    bright();
}

ENGINE_COMPONENT(FlashlightBasicFlicker)

}  // namespace game
