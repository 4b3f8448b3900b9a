// Death: the 10-second sequence from the frame health reaches 0 to the menu, with and without
// an interstitial ready; and the fade helpers that nothing calls.
#include <gtest/gtest.h>

#include "engine/ads/AdsService.h"
#include "game/player/FPSControllerNEW.h"
#include "monster_fixture.h"

using namespace engine;
using game::PlayerHealth;

namespace {
// The test level with the player's controller and the look component on the camera.
std::string deathLevel() {
    // Works on the scene as text, so every anchor below must occur in kLevel character for
    // character; find() has no match to offer otherwise and the insert position would be
    // meaningless.
    std::string s = monstertest::kLevel;
    auto insertAfter = [&](const std::string& at, const std::string& text) {
        s.insert(s.find(at) + at.size(), text);
    };
    // The commas keep the JSON valid: this anchor ends with one, so the new text brings its own at
    // the end, while the camera's anchor has none and the text there starts with one.
    insertAfter(R"({ "type": "CharacterController", "radius": 0.4, "height": 2 },)",
                R"( { "type": "FPSControllerNEW" },)");
    insertAfter(R"({ "type": "Camera", "nearClipPlane": 0.1 })",
                R"(, { "type": "CameraFollowExample", "senseHolder": "Sensitivity" })");
    insertAfter(
        R"("objects": [)",
        R"( { "name": "Sensitivity", "components": [ { "type": "saveSensitivityData" } ] },)");
    return s;
}
}  // namespace

TEST(Death, TenSecondsFromZeroHealthToTheMenuStartedOnlyOnce) {
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready ? "interstitial ready" : "no interstitial ready");
        // A fresh service for each pass starts its call counts at zero. The unique_ptr hands over
        // ownership; the reference is kept for the checks.
        ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());
        ads.interstitialReady = ready;
        monstertest::Level lv(deathLevel());
        PlayerHealth& hp = *lv.health;
        auto* walk = lv.player->getComponent<game::FPSControllerNEW>();
        Component* look =
            lv.world.findPath("Player/Head/Main Camera")->getComponent("CameraFollowExample");
        ASSERT_TRUE(walk && look);
        // Refs rather than plain pointers, because the change to the menu can destroy these
        // objects while the loop below still asks about them.
        Ref<GameObject> black = lv.world.findPath("HUD/Black"),
                        text = lv.world.findPath("HUD/GameOver"),
                        cover = lv.world.findPath("Controller/Cover");
        lv.rt.step();
        lv.pose(30, 180);
        lv.rt.step();

        hp.health = 0;
        lv.rt.step();  // the frame in which health is 0
        EXPECT_EQ(ads.count("loadInterstitial"), 1);
        EXPECT_TRUE(hp.deadPlayer);
        EXPECT_TRUE(hp.playerIsDead);
        EXPECT_EQ(walk->forwardSpeed, 0);
        EXPECT_EQ(walk->backwardSpeed, 0);
        EXPECT_EQ(walk->sidestepSpeed, 0);
        EXPECT_TRUE(walk->enabled());  // stopped by its speeds, not switched off
        EXPECT_FALSE(look->enabled());
        for (const char* name : {"HUD/Stick", "HUD/LookArea", "HUD/Options"})
            EXPECT_FALSE(lv.world.findPath(name)->activeSelf()) << name;
        EXPECT_EQ(lv.player->tag(), "Untagged");
        EXPECT_FALSE(lv.vorrelle->activeSelf());
        EXPECT_TRUE(lv.world.findPath("HUD/Face")->activeSelf());
        EXPECT_FALSE(black->activeSelf());
        EXPECT_FALSE(text->activeSelf());

        int blackAt = 0, textAt = 0, endAt = 0;
        // Frames are counted from the one after health reached 0, at 60 a second: black at 120 is
        // 2 seconds, the text at 240 is 4 and the end at 600 is 10. The limit of 620 stops a
        // sequence that hangs.
        for (int frame = 1; frame <= 620 && !endAt; ++frame) {
            lv.rt.step();
            if (!blackAt && black && black->activeSelf()) blackAt = frame;
            if (!textAt && text && text->activeSelf()) textAt = frame;
            // The end shows itself in two ways: the menu loads directly, or the cover goes up for
            // the advertisement.
            if (lv.world.sceneName() == "Menu" || (cover && cover->activeSelf())) endAt = frame;
        }
        EXPECT_EQ(blackAt, 120);
        EXPECT_EQ(textAt, 240);
        EXPECT_EQ(endAt, 600);
        EXPECT_EQ(ads.count("loadInterstitial"), 1);  // one start only, though health stayed 0
        if (!ready) {
            EXPECT_EQ(lv.world.sceneName(), "Menu");
            EXPECT_EQ(ads.count("showInterstitial"), 0);
            continue;
        }
        EXPECT_FALSE(text->activeSelf());
        EXPECT_EQ(ads.count("showInterstitial"), 1);
        EXPECT_EQ(Time::timeScale(), 0);
        lv.rt.runFor(1);
        EXPECT_EQ(lv.world.sceneName(), "Level");  // the advertisement is on screen
        // The closing event takes effect in the next step, which loads the menu and lets time run
        // again.
        ads.post(AdEvent::InterstitialClosed);
        lv.rt.step();
        EXPECT_EQ(lv.world.sceneName(), "Menu");
        EXPECT_EQ(Time::timeScale(), 1);
    }
}

TEST(Death, HealthBelowZeroFromADrainStartsItToo) {
    Ads::install(std::make_unique<ScriptedAds>());
    monstertest::Level lv;
    lv.rt.step();
    lv.pose(6, 0);  // he stares at her
    // With the blood drain at 0, the short-distance rate is what is left: 100 health at 100 a
    // second is gone after about one second.
    lv.health->healthDecayRateBlood = 0;
    lv.npc->killTimeShortDist = 100;
    ASSERT_TRUE(lv.rt.runUntil([&] { return lv.health->deadPlayer; }, 2));
    EXPECT_NEAR(Time::time(), 1.0, 0.1);
    // Exactly 0, even if the last drain step would have gone below it.
    EXPECT_EQ(lv.health->health, 0);
    EXPECT_FALSE(lv.vorrelle->activeSelf());
}

TEST(DeathHelpers, FadeEndsWithoutItsLastWriteAndEndSceneSlowsTimeAndSound) {
    monstertest::Level lv;
    lv.npc->setEnabled(false);
    auto& end = lv.world.findPath("HUD/Black")->addComponent<Image>();
    lv.health->blackScreenEnd = &end;
    lv.health->fadeBlackSpeed = 0.5f;
    lv.rt.step();
    // The sequence runs up to its first wait at once, so the start level of 0.2 is there before
    // any step.
    const SequenceId fade = lv.health->startSequence(lv.health->Fade(0.2f, 1.0f, 99));
    EXPECT_FLOAT_EQ(end.color.a, 0.2f);
    for (int i = 0; i < 60; ++i) lv.rt.step();
    EXPECT_NEAR(end.color.a, 0.2f + 0.8f * 0.5f, 1e-3);  // half way after a second
    // Starts at 60 for the frames already stepped; the limit of 200 keeps a fade that does not end
    // from blocking the test.
    int frames = 60;
    while (lv.health->isSequenceRunning(fade) && frames < 200) {
        lv.rt.step();
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 1);  // t climbs by dt × 0.5 a frame
    // The frame on which t reaches 1 writes nothing, so the end level itself is never set.
    EXPECT_LT(end.color.a, 1.0f);
    // The last write comes at t = 119/120, which gives 0.2 + 0.8 × 119/120, about 0.993.
    EXPECT_GT(end.color.a, 0.99f);

    lv.health->endScene();
    // The volume falls by one frame's dt in each call. The first still uses 1/60; after the next
    // step, time runs at a tenth, so FadeToBlack takes off 0.1/60.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    EXPECT_NEAR(Audio::current()->volume(), 1 - 1.0f / 60, 1e-5);
    lv.rt.step();
    lv.health->FadeToBlack();
    EXPECT_NEAR(Audio::current()->volume(), 1 - 1.0f / 60 - 0.1f / 60, 1e-5);
    // The time scale is global and would slow the tests that follow.
    Time::setTimeScale(1);
}
