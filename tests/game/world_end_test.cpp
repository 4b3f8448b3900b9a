/*
 * Plays the end of a level in a small hand-written scene and checks its timing, its payout and its
 * end zone. The fixture writes the scene and sound to temporary assets, loads them into a runtime
 * and steps once; the tests then activate an object or move the player, and run game time until a
 * result shows. Stored points and the chosen difficulty live outside the scene, so tests set them
 * explicitly or rely on the teardown's reset.
 */
#include <gtest/gtest.h>

#include "TestAssets.h"
#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "game/state/BetweenScenesValues.h"
#include "game/state/GameNames.h"

using namespace engine;
using namespace game;

namespace {

// The three rewards differ, so the sum paid tells which difficulty was used. VorrelleEnd starts
// inactive, which lets a test choose the moment the sequence begins. The triggers span x 9 to 11
// and -11 to -9, so the player at x 0 touches neither.
const char* kEnd = R"({"objects": [
  {"name": "Controller", "components": [{"type": "PlayAds", "blackScreen": "Hud/Black"}]},
  {"name": "EndSounds", "components": [{"type": "PlayEndSounds", "vorrelleEndLjud": "sounds/end.wav"}]},
  {"name": "Hud", "components": [{"type": "Canvas"}], "children": [
    {"name": "Joystick"}, {"name": "YouMadeIt", "active": false}, {"name": "Black", "active": false},
    {"name": "Fade", "components": [{"type": "Image", "color": [0, 0, 0, 1], "canvasRendererAlpha": 0}]},
    {"name": "Congrat", "active": false}, {"name": "TouchArea"}]},
  {"name": "Vorrelle"},
  {"name": "VorrelleEnd", "active": false, "components": [{"type": "VorrelleEndScript",
    "gameController": "Controller", "EndSoundHolder": "EndSounds", "youMadeItText": "Hud/YouMadeIt",
    "fadeBlack": "Hud/Fade", "joystick": "Hud/Joystick", "easyPoints": 10, "mediumPoints": 30,
    "hardPoints": 90}]},
  {"name": "Player", "tag": "Player", "position": [0, 1, 0],
   "components": [{"type": "CharacterController", "radius": 0.4, "height": 2},
                  {"type": "ChangeScene", "congratText": "Hud/Congrat", "stopGirl": "Vorrelle",
                   "touchArea": "Hud/TouchArea"}]},
  {"name": "EndZone", "tag": "TheEnd", "position": [10, 1, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]},
  {"name": "Other", "tag": "Gate", "position": [-10, 1, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]}
]})";

struct LevelEnd : ::testing::Test {
    testsupport::TempAssets assets{"levelend"};
    Runtime rt{assets.options()};
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());

    void SetUp() override {
        assets.wav("end", 0.5);
        assets.file("scenes/End.json", kEnd);
        // The ending leaves for Menu, so that scene has to exist, even if empty.
        assets.file("scenes/Menu.json", R"({"objects": []})");
        ASSERT_TRUE(rt.loadScene("End"));
        rt.step();
    }
    // The difficulty is static and outlives the fixture; left set, it would make the test without
    // a difficulty pay out.
    void TearDown() override { BetweenScenesValues::choose(BetweenScenesValues::Difficulty::None); }
    // The path must name an object in the loaded scene, as the result is dereferenced directly.
    GameObject& at(const char* path) { return *rt.world().findPath(path); }
    // Activates the set piece and runs until the balance changes or the time is up.
    double finish(double seconds) {
        at("VorrelleEnd").setActive(true);
        const double started = Time::time();
        const std::int32_t before = Prefs::getInt(prefkeys::stcPoints);
        rt.runUntil([&] { return Prefs::getInt(prefkeys::stcPoints) != before; }, seconds);
        return Time::time() - started;
    }
};

}  // namespace

TEST_F(LevelEnd, RewardOfTheChosenDifficultyIsPaidFourSecondsIn) {
    struct Case {
        bool easy, medium, hard;
        std::int32_t before, after;
    };
    const Case cases[] = {
        {false, true, false, 120, 150},  // Medium: 30 on top of 120
        {true, false, false, 0, 10},     // nothing stored yet: exactly the reward
        {false, false, true, -50, 40},
        {true, true, false, 5, 15},                       // Easy wins over Medium
        {false, true, true, 5, 35},                       // Medium over Hard
        {false, false, true, INT32_MAX - 50, INT32_MAX},  // the sum stops at the stored limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " → " + std::to_string(c.after));
        // A fresh scene brings VorrelleEnd back inactive, ready to be activated again for the next
        // case.
        ASSERT_TRUE(rt.loadScene("End"));
        // The flags are written one by one because some cases set two at once, which choose()
        // cannot express with its single value.
        BetweenScenesValues::difficultyEasy = c.easy;
        BetweenScenesValues::difficultyMedium = c.medium;
        BetweenScenesValues::difficultyHard = c.hard;
        Prefs::setInt(prefkeys::stcPoints, c.before);
        const double paidAfter = finish(6);
        EXPECT_EQ(Prefs::getInt(prefkeys::stcPoints), c.after);
        EXPECT_NEAR(paidAfter, 4.0, 0.02);
        EXPECT_TRUE(at("Hud/YouMadeIt").activeSelf());
    }
}

TEST_F(LevelEnd, WithoutADifficultyTheLevelStillEndsButPaysNothing) {
    Prefs::setInt(prefkeys::stcPoints, 77);
    at("VorrelleEnd").setActive(true);
    rt.step();
    EXPECT_FALSE(at("Hud/Joystick").activeSelf());
    ASSERT_EQ(Audio::current()->playLog().size(), 1u);
    EXPECT_EQ(Audio::current()->playLog()[0].clip, "sounds/end.wav");
    const double started = Time::time();
    auto& fade = *at("Hud/Fade").getComponent<Image>();

    rt.runUntil([&] { return at("Hud/YouMadeIt").activeSelf(); }, 5);
    EXPECT_NEAR(Time::time() - started, 4.0, 0.02);
    EXPECT_EQ(ads.count("loadInterstitial"), 1);
    // The image's colour is opaque black from the start; its renderer alpha of 0 hides it, so the
    // first drawn alpha above 0 marks the start of the fade.
    rt.runUntil([&] { return fade.drawnAlpha() > 0; }, 6);
    EXPECT_NEAR(Time::time() - started, 9.0, 0.05);  // the fade begins 5 s later...
    rt.runFor(0.8);
    EXPECT_NEAR(fade.drawnAlpha(), 1.0f, 1e-4);  // ...and takes 0.8 s
    rt.runUntil([&] { return rt.world().sceneName() == scenes::Menu; }, 4);
    // Counted from the same start: text at 4 s, fade from 9 to 9.8 s, Menu at 12 s.
    EXPECT_NEAR(Time::time() - started, 12.0, 0.05);
    EXPECT_EQ(Prefs::getInt(prefkeys::stcPoints), 77);
}

TEST_F(LevelEnd, TheEndZoneCongratulatesWithoutLeaving) {
    // First into the trigger tagged Gate, to show that touching just any trigger does not
    // congratulate.
    at("Player").transform().setPosition({-10, 1, 0});
    rt.runFor(0.1);
    EXPECT_FALSE(at("Hud/Congrat").activeSelf());
    at("Player").transform().setPosition({10, 1, 0});
    rt.runFor(0.1);
    EXPECT_TRUE(at("Hud/Congrat").activeSelf());
    EXPECT_FALSE(at("Vorrelle").activeSelf());
    EXPECT_FALSE(at("Hud/TouchArea").activeSelf());
    rt.runFor(1);
    EXPECT_EQ(rt.world().sceneName(), "End");
}
