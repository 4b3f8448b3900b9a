/*
 * Holds the game clock in one static state that Driver::beginFrame moves on and the getters read.
 * Scaled and unscaled time add up side by side, so a scale of 0 stops time while unscaledTime goes
 * on.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct TimeState {
    float dt = 0, unscaledDt = 0, scale = 1;
    double time = 0, unscaledTime = 0;
    std::int64_t frame = 0;
    bool inFixed = false;
};
TimeState g;
}  // namespace

float Time::deltaTime() { return g.inFixed ? kFixedDeltaTime : g.dt; }
float Time::unscaledDeltaTime() { return g.unscaledDt; }
float Time::timeScale() { return g.scale; }
void Time::setTimeScale(float scale) { g.scale = std::max(0.0f, scale); }
double Time::time() { return g.time; }
double Time::unscaledTime() { return g.unscaledTime; }
std::int64_t Time::frameCount() { return g.frame; }
bool Time::inFixedStep() { return g.inFixed; }

void Time::Driver::reset() { g = TimeState{}; }

void Time::Driver::beginFrame(float unscaledDt) {
    g.unscaledDt = std::clamp(unscaledDt, 0.0f, kMaximumDeltaTime);
    // The cap comes before the scale, so a scale above 1 can push dt past the cap.
    g.dt = g.unscaledDt * g.scale;
    g.time += g.dt;
    g.unscaledTime += g.unscaledDt;
    ++g.frame;
}

void Time::Driver::setInFixedStep(bool on) { g.inFixed = on; }

}  // namespace engine
