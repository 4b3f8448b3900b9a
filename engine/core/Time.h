#pragma once
// Frame timing. Game (scaled) time drives frame updates, physics and sequence waits; at a time
// scale of 0 it stands still while unscaled time, and with it the user interface, keeps going.
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // Longest frame the game time advances by; longer frames are cut short (a stall on load).
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    // Physics steps run per frame at most; the rest of the backlog is dropped.
    static constexpr int kMaxStepsPerFrame = 8;

    // Frame time in game seconds; inside a physics step it is the fixed step.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float timeScale();
    static void setTimeScale(float scale);  // negative values are taken as 0
    // Game seconds since start (the start of the current frame), and unscaled seconds.
    static double time();
    static double unscaledTime();
    static std::int64_t frameCount();
    static bool inFixedStep();

    // Driven by the main loop only.
    struct Driver {
        static void reset();
        static void beginFrame(float unscaledDt);
        static void setInFixedStep(bool on);
    };
};

}  // namespace engine
