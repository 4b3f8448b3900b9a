// The flashlight's disturbances: their patterns in frames at 60 per second, the way back to the
// starting brightness, a light that starts dark, and the waiting time between disturbances.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "TestAssets.h"
#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/render/Light.h"
#include "game/world/FlashlightBasicFlicker.h"

using namespace engine;
using game::FlashlightBasicFlicker;

namespace {

struct Flicker : ::testing::Test {
    testsupport::TempAssets assets{"flicker"};
    Runtime rt{options()};
    Light* light = nullptr;
    FlashlightBasicFlicker* flicker = nullptr;

    RuntimeOptions options() const {
        RuntimeOptions o = assets.options();
        o.seeded = true;
        o.seed = 3;
        return o;
    }
    // A flashlight of the given brightness whose own disturbances are a day away, unless the
    // scene asks otherwise.
    void load(float intensity, float delay = 86400, float offset = 0) {
        assets.file("scenes/Torch.json",
                    R"({"objects": [{"name": "Torch", "components": [
                      {"type": "Light", "lightType": "spot", "intensity": )" +
                        std::to_string(intensity) + R"(},
                      {"type": "FlashlightBasicFlicker", "delayTimeBeforeEffect": )" +
                        std::to_string(delay) + R"(, "delayTimeOffset": )" +
                        std::to_string(offset) + "}]}]}");
        ASSERT_TRUE(rt.loadScene("Torch"));
        GameObject* torch = rt.world().findPath("Torch");
        light = torch->getComponent<Light>();
        flicker = torch->getComponent<FlashlightBasicFlicker>();
        rt.step();
    }
    // Runs a disturbance; returns (frame, intensity) at every change, frame 0 being the start,
    // and the number of frames it ran.
    std::pair<std::vector<std::pair<int, float>>, int> record(Sequence s) {
        std::vector<std::pair<int, float>> changes{{0, light->intensity()}};
        const SequenceId id = flicker->startSequence(std::move(s));
        changes[0].second = light->intensity();
        int frame = 0;
        while (flicker->isSequenceRunning(id) && frame < 600) {
            rt.step();
            ++frame;
            if (light->intensity() != changes.back().second)
                changes.emplace_back(frame, light->intensity());
        }
        return {changes, frame};
    }
};

}  // namespace

TEST_F(Flicker, MildFlickerStuttersForOnePointThreeSecondsAndEndsBright) {
    load(1.5f);
    auto [changes, frames] = record(flicker->MildFlicker());
    const std::vector<std::pair<int, float>> expected = {{0, 0},  {12, 1.5f}, {18, 0}, {24, 1.5f},
                                                         {30, 0}, {42, 1.5f}, {48, 0}, {60, 1.5f},
                                                         {72, 0}, {78, 1.5f}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(frames, 78);
}

TEST_F(Flicker, FadeFromOneDimsOverFiftyFramesThenStuttersBackToExactlyTheStart) {
    load(1.0f);
    auto [changes, frames] = record(flicker->FadeFlicker());
    // Down by 0.02 a frame until it is dark.
    size_t dark = 0;
    while (dark < changes.size() && changes[dark].second > 0) ++dark;
    ASSERT_LT(dark, changes.size());
    EXPECT_NEAR(changes[dark].first, 50, 1);
    for (size_t i = 1; i < dark; ++i) {
        EXPECT_EQ(changes[i].first, changes[i - 1].first + 1);
        EXPECT_NEAR(changes[i - 1].second - changes[i].second, 0.02f, 1e-4f);
    }
    // Then bright the next frame, dark, bright, dark, and bright for good.
    const int d = changes[dark].first;
    const std::vector<std::pair<int, float>> stutter = {{d, 0},      {d + 1, 1},  {d + 7, 0},
                                                        {d + 13, 1}, {d + 19, 0}, {d + 31, 1}};
    EXPECT_EQ(std::vector(changes.begin() + static_cast<long>(dark), changes.end()), stutter);
    EXPECT_EQ(frames, d + 31);
    EXPECT_EQ(light->intensity(), 1.0f);
}

TEST_F(Flicker, ALightThatStartsDarkStaysDarkAndItsFadeLastsOneFrame) {
    load(0);
    auto [mild, mildFrames] = record(flicker->MildFlicker());
    EXPECT_EQ(mild.size(), 1u) << "the light changed";
    EXPECT_EQ(mildFrames, 78);
    auto [fade, fadeFrames] = record(flicker->FadeFlicker());
    EXPECT_EQ(fade.size(), 1u) << "the light changed";
    EXPECT_EQ(fadeFrames, 1 + 30);  // one frame of fade, then the half-second stutter
    EXPECT_EQ(light->intensity(), 0);
}

TEST_F(Flicker, RandomIntensityChangesTheLightOnFortyFiveFramesAndRestoresItOnTheNext) {
    load(2.0f);
    std::vector<float> seen{};
    const SequenceId id = flicker->startSequence(flicker->RandomIntensity());
    seen.push_back(light->intensity());
    for (int frame = 1; frame <= 45; ++frame) {
        rt.step();
        seen.push_back(light->intensity());
    }
    EXPECT_FALSE(flicker->isSequenceRunning(id));
    for (int frame = 0; frame < 45; ++frame) {
        EXPECT_GE(seen[frame], 0.1f) << "frame " << frame;
        EXPECT_LT(seen[frame], 2.0f) << "frame " << frame;
        if (frame > 0) {
            EXPECT_NE(seen[frame], seen[frame - 1]) << "frame " << frame;
        }
    }
    EXPECT_EQ(seen[45], 2.0f);
    const auto [lo, hi] = std::minmax_element(seen.begin(), seen.end() - 1);
    EXPECT_LT(*lo, 0.6f);  // the draws spread over the range
    EXPECT_GT(*hi, 1.5f);
}

TEST_F(Flicker, WithoutSpreadEachDisturbanceStartsOnTheFirstFramePastTheDelay) {
    // 2.01 s: past it on the 121st frame (2.0167 s), clear of rounding at 120 frames.
    load(1.0f, 2.01f, 0);
    std::vector<int> starts;
    for (int frame = 1; frame <= 365; ++frame) {
        const bool quietBefore = light->intensity() == 1.0f;
        rt.step();
        if (flicker->timerValue() == 0) {
            starts.push_back(frame);
            EXPECT_TRUE(quietBefore) << "disturbances overlap at frame " << frame;
            EXPECT_NE(light->intensity(), 1.0f) << "nothing started at frame " << frame;
        }
    }
    // The first step after loading was frame 0.
    EXPECT_EQ(starts, (std::vector<int>{120, 241, 362}));
}

TEST_F(Flicker, DefaultWaitsLieBetweenFortyAndEightySeconds) {
    load(1.0f);
    flicker->delayTimeBeforeEffect = 60;
    flicker->delayTimeOffset = 20;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        flicker->GenerateMaxTime();
        lo = std::min(lo, flicker->timerMaxValue());
        hi = std::max(hi, flicker->timerMaxValue());
    }
    EXPECT_GE(lo, 40.0f);
    EXPECT_LE(hi, 80.0f);
    EXPECT_LT(lo, 41.0f);
    EXPECT_GT(hi, 79.0f);
}
