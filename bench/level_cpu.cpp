// Main-thread time of a headless frame of a cellar level (no drawing), beside the frame of an
// empty scene measured in the same run, turn by turn, so that the ratio holds on a busy machine.
// Two ways of playing, each from a fresh load of the level:
//   standing  nobody touches anything (Vorrelle and the level run by themselves)
//   walking   the left stick walks, turning now and then, and the right stick looks around;
//             the player slides along walls and props, as in play
//
//   level_cpu [--level NAME]... [--play standing|walking] [--frames N] [--runs R]
//
// Per level and way: microseconds per frame (min / median over the runs), the empty frame's,
// and the ratio of the two (median of the runs' ratios).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdsService.h"
#include "engine/app/Runtime.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double minOf(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// The sticks at frame i of a walk: forward, veering left and right in turn, looking around.
void sticks(int i) {
    const float t = static_cast<float>(i) / 60.0f;
    Input::Driver::setControllerStick(0, Vec2(0.6f * std::sin(t * 0.7f), 1.0f));
    Input::Driver::setControllerStick(1, Vec2(0.5f * std::sin(t * 1.3f), 0.15f * std::cos(t)));
}

// Microseconds per frame over `frames` frames of the level, fresh from its load.
double levelRun(const std::string& level, bool walking, int frames) {
    RuntimeOptions o;
    o.seeded = true;
    o.seed = 5;
    Runtime rt(o);
    if (!Assets::exists("scenes/" + level + ".json") || !rt.loadScene(level)) return -1;
    Input::Driver::reset();
    for (int i = 0; i < 30; ++i) rt.step();  // starts, first sequences, the fade begins
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        if (walking) sticks(i);
        rt.step();
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    Input::Driver::reset();
    return us / frames;
}

double emptyRun(int frames) {
    Runtime rt;
    for (int i = 0; i < 30; ++i) rt.step();
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) rt.step();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> levels;
    int frames = 1200, runs = 7;
    std::vector<bool> plays = {false, true};
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--level" && v) {
            levels.push_back(v);
        } else if (a == "--play" && v &&
                   (std::string(v) == "standing" || std::string(v) == "walking")) {
            plays = {std::string(v) == "walking"};
        } else if (a == "--frames" && v && std::atoi(v) > 0) {
            frames = std::atoi(v);
        } else if (a == "--runs" && v && std::atoi(v) > 0) {
            runs = std::atoi(v);
        } else {
            std::fprintf(stderr,
                         "usage: level_cpu [--level NAME]... [--play standing|walking] "
                         "[--frames N] [--runs R]\n");
            return 2;
        }
    }
    if (levels.empty()) levels = {"Level1", "Level2", "Level3"};
    Log::setEchoToStderr(false);
    Ads::install(std::make_unique<ScriptedAds>());
    std::printf("%-7s %-9s %16s %16s %10s\n", "level", "play", "us/frame min/med", "empty min/med",
                "vs empty");
    for (const std::string& level : levels) {
        for (const bool walking : plays) {
            std::vector<double> ours, empty, ratio;
            for (int r = 0; r < runs; ++r) {
                const double a = levelRun(level, walking, frames);
                const double b = emptyRun(frames);
                if (a < 0) break;
                ours.push_back(a);
                empty.push_back(b);
                ratio.push_back(a / b);
            }
            if (ours.empty()) {
                std::printf("%-7s skipped: the scene is missing or did not load\n", level.c_str());
                break;
            }
            std::printf("%-7s %-9s %7.2f/%7.2f %7.2f/%7.2f %9.1fx\n", level.c_str(),
                        walking ? "walking" : "standing", minOf(ours), median(ours), minOf(empty),
                        median(empty), median(ratio));
            std::fflush(stdout);
        }
    }
    return 0;
}
