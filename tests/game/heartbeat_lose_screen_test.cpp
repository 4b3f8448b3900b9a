// The heartbeat that quickens at each sighting and calms down step by step, and the lose
// screen's run from the approaching figure to the buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BuildSettings.h"
#include "TestAssets.h"
#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/health/HeartBeat.h"
#include "game/health/SceneLoseEffect.h"

using namespace engine;
using game::HeartBeat;
using game::loseMenuState;
using game::SceneLoseEffect;

namespace {

// Members are initialised in the order they are declared: assets has to come before rt, because
// options() reads it while rt is being built. On the way out rt goes first, while its assets still
// exist.
struct Scene {
    testsupport::TempAssets assets{"heart"};
    Runtime rt{options()};
    // Takes the objects as a comma-separated list without the surrounding brackets. The sound and
    // the scene file are written before loadScene, which needs them.
    explicit Scene(const std::string& objects) {
        assets.wav("heartbeat", 0.5);
        assets.file("scenes/S.json", R"({"objects": [)" + objects + "]}");
        loaded = rt.loadScene("S");
    }
    RuntimeOptions options() const {
        RuntimeOptions o = assets.options();
        // The project's own asset folders are added to the temporary one, so scenes can name files
        // that the test does not write, such as the noise texture.
        o.assetRoots.push_back(buildsettings::sourceAssetDir);
        o.assetRoots.push_back(buildsettings::generatedAssetDir);
        o.seeded = true;
        o.seed = 5;
        return o;
    }
    GameObject* at(const char* path) { return rt.world().findPath(path); }
    bool loaded = false;
};

// The emitter's pitch of 0.5 differs from the heart's starting 1.0, so the test can see that the
// heart's value replaces it.
const char* kHeart = R"({"name": "Heart", "components": [
    {"type": "AudioSource", "clip": "sounds/heartbeat.wav", "loop": true, "playOnAwake": true, "pitch": 0.5},
    {"type": "HeartBeat"}]})";

struct Beat {
    double at;
    float pitch;
};

// Steps for `seconds` and notes every change of the heartbeat's pitch, checking that the
// emitter keeps in step.
std::vector<Beat> listen(Scene& s, double seconds) {
    auto& heart = *s.at("Heart")->getComponent<HeartBeat>();
    auto& source = *s.at("Heart")->getComponent<AudioSource>();
    std::vector<Beat> out;
    // Starts from the current pitch, so a raise made before the call is not reported as a beat.
    float last = heart.pitch;
    const double end = Time::time() + seconds;
    while (Time::time() < end) {
        s.rt.step();
        EXPECT_FLOAT_EQ(source.pitch, heart.pitch);
        if (heart.pitch != last) out.push_back({Time::time(), heart.pitch});
        last = heart.pitch;
    }
    return out;
}

}  // namespace

TEST(Heartbeat, EachSightingAddsAStepThatComesBackDownEveryThreeSecondsToJustBelowTheBase) {
    // Steps follow from 0.02 a step down to 1.04: from 1.3 that is 0.26 / 0.02 = 13, from 1.6 it
    // is 0.56 / 0.02 = 28.
    struct Case {
        int sightings;
        float raised;
        size_t steps;
    };
    for (const Case& c : {Case{1, 1.3f, 13}, Case{2, 1.6f, 28}}) {
        SCOPED_TRACE(std::to_string(c.sightings) + " sightings");
        Scene s(kHeart);
        ASSERT_TRUE(s.loaded);
        s.rt.step();
        auto& heart = *s.at("Heart")->getComponent<HeartBeat>();
        EXPECT_EQ(s.at("Heart")->getComponent<AudioSource>()->pitch,
                  1.0f);  // set from the heart's own
        // No frame runs between the calls, so two sightings raise the pitch twice but share one
        // count-down; the spacing checked below is the same in both cases.
        for (int i = 0; i < c.sightings; ++i) heart.seeGhost();
        EXPECT_FLOAT_EQ(heart.pitch, c.raised);
        const double seen = Time::time();
        // A step takes 3 s and a frame, so 13 steps need about 39.2 s and the run lasts 50.3 s.
        // The spare time shows that the pitch stops falling, since one more step would break the
        // exact count.
        const auto beats = listen(s, 3.1 * static_cast<double>(c.steps) + 10);
        ASSERT_EQ(beats.size(), c.steps);
        // A count-down starts on the frame after the sighting and each one a frame after the last.
        double previous = seen + 1 / 60.0;
        for (size_t i = 0; i < beats.size(); ++i) {
            EXPECT_NEAR(beats[i].at - previous, 3.0, 1e-4) << "step " << i;
            EXPECT_NEAR(beats[i].pitch, c.raised - 0.02f * static_cast<float>(i + 1), 1e-4f);
            previous = beats[i].at + 1 / 60.0;
        }
        EXPECT_NEAR(heart.pitch, 1.04f, 1e-4f);
    }
}

TEST(Heartbeat, ASightingDuringACountDownStartsASecondOneBesideIt) {
    Scene s(kHeart);
    ASSERT_TRUE(s.loaded);
    s.rt.step();
    auto& heart = *s.at("Heart")->getComponent<HeartBeat>();
    heart.seeGhost();
    // Half of a three-second count-down, so the pitch has not yet stepped down when the second
    // sighting comes.
    listen(s, 1.5);
    heart.seeGhost();
    EXPECT_FLOAT_EQ(heart.pitch, 1.6f);  // at once
    // The older count-down steps at about 1.5, 4.5, 7.6 and 10.6 s and the newer at 3.0, 6.0 and
    // 9.1 s: seven beats, with even indices from the older and odd ones from the newer.
    const auto beats = listen(s, 12);
    // Two count-downs a second and a half apart, each stepping every three seconds.
    ASSERT_GE(beats.size(), 7u);
    EXPECT_NEAR(beats[1].at - beats[0].at, 1.5, 0.05);
    EXPECT_NEAR(beats[2].at - beats[0].at, 3 + 1 / 60.0, 1e-4);
    EXPECT_NEAR(beats[3].at - beats[1].at, 3 + 1 / 60.0, 1e-4);
    // Both count-downs lower the same pitch, yet together they stop at the same floor as a single
    // one.
    listen(s, 60);
    EXPECT_NEAR(heart.pitch, 1.04f, 1e-4f);
}

namespace {

// The effect is given no references, so it has to find its parts by name. The noise starts at
// alpha 0.3 to show that it is made opaque, and the title has a collider to show that it is not
// switched off.
const char* kLoseScreen = R"(
  {"name": "golem", "position": [0, 0, 5]},
  {"name": "StaticObject", "position": [0, 0, 2], "components": [
    {"type": "MeshRenderer", "mesh": "quad", "mainTexture": "textures/noise.png", "color": [1, 1, 1, 0.3]}]},
  {"name": "BtnMainMenu", "position": [0, 1, 2], "components": [{"type": "MeshRenderer", "mesh": "quad"},
    {"type": "BoxCollider", "size": [1, 0.3, 0.1]}]},
  {"name": "BtnOptions", "position": [0, 0, 2], "components": [{"type": "MeshRenderer", "mesh": "quad"},
    {"type": "BoxCollider", "size": [1, 0.3, 0.1]}]},
  {"name": "BtnQuit", "position": [0, -1, 2], "components": [{"type": "MeshRenderer", "mesh": "quad"},
    {"type": "BoxCollider", "size": [1, 0.3, 0.1]}]},
  {"name": "Title", "position": [0, 2, 2], "components": [{"type": "MeshRenderer", "mesh": "quad"},
    {"type": "BoxCollider", "size": [1, 0.3, 0.1]}]},
  {"name": "Lose", "components": [{"type": "SceneLoseEffect"}]})";

}  // namespace

TEST(LoseScreen, FindsItsPartsByNameAndRunsFromTheFigureToTheButtons) {
    LogCapture log;
    Scene s(kLoseScreen);
    ASSERT_TRUE(s.loaded);
    s.rt.step();
    std::vector<std::string> warnings;
    for (const LogLine& l : log.lines())
        if (l.level == LogLevel::Warning) warnings.push_back(l.text);
    // The list is exact in order and number: one warning for each unset reference, and none about
    // a name that could not be found.
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "No Enemy Object in the Inspector", "No Static Object in the Inspector",
                            "No btnMainMenu in the Inspector", "No btnOptions in the Inspector",
                            "No btnQuit in the Inspector", "No labelTitle in the Inspector"}));

    auto& lose = *s.at("Lose")->getComponent<SceneLoseEffect>();
    Transform& figure = s.at("golem")->transform();
    auto* noise = s.at("StaticObject")->getComponent<MeshRenderer>();
    EXPECT_EQ(lose.enemyObject.get(), &figure);
    EXPECT_EQ(lose.staticObject.get(), noise);
    EXPECT_EQ(noise->material().color.a, 1.0f);
    const char* buttons[] = {"BtnMainMenu", "BtnOptions", "BtnQuit"};
    // Tells whether the buttons are shown, and checks on every call that they switch together and
    // that the title's picture goes with them. A button counts as on only with both its picture
    // and its collider enabled.
    auto menuShown = [&] {
        bool all = true, any = false;
        for (const char* b : buttons) {
            const bool on = s.at(b)->getComponent<MeshRenderer>()->enabled() &&
                            s.at(b)->getComponent<Collider>()->enabled();
            all = all && on;
            any = any || on;
        }
        const bool title = s.at("Title")->getComponent<MeshRenderer>()->enabled();
        EXPECT_EQ(all, any);
        EXPECT_EQ(title, all);
        EXPECT_TRUE(
            s.at("Title")->getComponent<Collider>()->enabled());  // the title's shape is left alone
        return all;
    };
    EXPECT_FALSE(menuShown());

    struct Change {
        double at;
        loseMenuState state;
    };
    std::vector<Change> states;
    const double t0 = Time::time();
    loseMenuState last = lose.currState;
    Vec2 offset = noise->material().textureOffset;
    int sameOffset = 0;
    // The 7 s limit ends the loop if the last state is never reached; the run should take about
    // 5.5 s.
    while (Time::time() - t0 < 7 && lose.currState != loseMenuState::WaitingForInput) {
        // Position and colour are read before the step so that the change within a single frame
        // can be checked.
        const Vec3 before = figure.localPosition();
        const Color colour = noise->material().color;
        s.rt.step();
        const Color now = noise->material().color;
        const Vec2 o = noise->material().textureOffset;
        EXPECT_TRUE(o.x >= 0 && o.x <= 1 && o.y >= 0 && o.y <= 1);
        sameOffset += o == offset;
        offset = o;
        // A step can end by switching state, so currState may already name the next one; the
        // movement has to be judged by the state that was current before the step.
        const loseMenuState acted = last;  // the state whose step ran this frame
        if (lose.currState != last) states.push_back({Time::time() - t0, lose.currState});
        last = lose.currState;
        // The figure approaches at 1.5 units a second, 0.025 a frame. This comes before the check
        // for a changed state because it moves on its last frame too.
        if (acted == loseMenuState::EnemyAppear) {
            EXPECT_NEAR(before.z - figure.localPosition().z, 1.5f / 60, 1e-5f);
            continue;
        }
        // The colour formulas hold only between two frames of the same state.
        if (acted != lose.currState) continue;  // a frame that changed state
        switch (lose.currState) {
            // Green and blue fall together from 1 to 0 over two seconds while red stays full: at
            // timer 0.5 both are 0.75.
            case loseMenuState::StaticGoRed:
                EXPECT_EQ(now.r, 1.0f);
                EXPECT_EQ(now.g, now.b);
                EXPECT_LT(now.b, colour.b);
                EXPECT_NEAR(now.b, 1 - lose.timer / 2, 1e-5f);
                EXPECT_FALSE(menuShown()) << "touchable before the noise fades";
                break;
            // Alpha falls over two seconds as well, 0.5 at timer 1, with the buttons already
            // usable behind the fading noise.
            case loseMenuState::StaticFadeAway:
                EXPECT_NEAR(now.a, 1 - lose.timer / 2, 1e-5f);
                EXPECT_TRUE(menuShown());
                break;
            default:
                break;
        }
    }
    ASSERT_EQ(states.size(), 4u);
    EXPECT_EQ(states[0].state, loseMenuState::EnemyDisappear);
    EXPECT_NEAR(states[0].at, 1.5, 2 / 60.0);
    EXPECT_EQ(states[1].state, loseMenuState::StaticGoRed);
    EXPECT_NEAR(states[1].at - states[0].at, 1 / 60.0, 1e-4);  // the figure vanishes in one frame
    EXPECT_EQ(states[2].state, loseMenuState::StaticFadeAway);
    EXPECT_NEAR(states[2].at - states[1].at, 2, 2 / 60.0);
    EXPECT_EQ(states[3].state, loseMenuState::WaitingForInput);
    // 1.5 s of approach, one frame to vanish and two phases of 2 s make about 5.5 s; the tolerance
    // allows for frames lost at the changes.
    EXPECT_NEAR(states[3].at, 5.5, 5 / 60.0);
    EXPECT_EQ(sameOffset, 0);  // the noise flickers every frame

    EXPECT_EQ(figure.localPosition(), Vec3(0, 0, -10));
    const Transform& strip = s.at("StaticObject")->transform();
    // The scene put the noise at z 2 and gave no scale, so both values come from the effect.
    EXPECT_EQ(strip.localPosition(), Vec3(0, 0, 0.6f));
    EXPECT_EQ(strip.localScale(), Vec3(0.2f, 1, 0.15f));
    EXPECT_TRUE(menuShown());
    s.rt.runFor(1);
    EXPECT_EQ(lose.currState, loseMenuState::WaitingForInput);  // final
}

TEST(LoseScreen, AnEmptySceneSaysWhatIsMissingAndCarriesOn) {
    LogCapture log;
    Scene s(R"({"name": "Lose", "components": [{"type": "SceneLoseEffect"}]})");
    ASSERT_TRUE(s.loaded);
    // Longer than the 5.5 s run, so every state is passed through with no figure, noise, buttons
    // or title to act on.
    s.rt.runFor(6);
    EXPECT_TRUE(log.containsWarning("No Enemy Object in the Inspector"));
    EXPECT_TRUE(log.containsWarning("no object named \"golem\""));
    EXPECT_TRUE(log.containsWarning("no object named \"Title\""));
    EXPECT_EQ(s.at("Lose")->getComponent<SceneLoseEffect>()->currState,
              loseMenuState::WaitingForInput);
}
