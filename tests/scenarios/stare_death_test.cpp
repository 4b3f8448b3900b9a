// The test level end to end: a player who keeps looking at Vorrelle dies and reaches the menu
// ten seconds later; one who looks away sends her off to her back room and recovers.
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "TestAssets.h"
#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "game/health/PlayerHealth.h"
#include "game/monster/NPCMovement.h"

using namespace engine;

namespace {
// Runs the level inside the test process, so tests read the components directly and step the clock
// themselves. Member order matters: options() writes into fallback while rt is being constructed,
// and the scripted ads are installed before the runtime exists.
struct TestLevel : ::testing::Test {
    // The game's own assets first; a stand-in menu only for as long as the game has none.
    testsupport::TempAssets fallback{"stare"};
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());
    Runtime rt{options()};
    game::PlayerHealth* health = nullptr;
    game::NPCMovement* npc = nullptr;

    RuntimeOptions options() {
        fallback.file("scenes/Menu.json", R"({"objects": [{"name": "MenuStandIn"}]})");
        RuntimeOptions o;
        o.assetRoots = {buildsettings::sourceAssetDir, buildsettings::generatedAssetDir,
                        fallback.root()};
        // A fixed seed makes random choices repeat from run to run.
        o.seeded = true;
        o.seed = 3;
        return o;
    }
    // A fatal failure here keeps the test body from running, so the tests can use both pointers
    // without checking them.
    void SetUp() override {
        ASSERT_TRUE(rt.loadScene("TestLevel"));
        health = rt.world().findPath("Player")->getComponent<game::PlayerHealth>();
        npc = rt.world().findPath("Vorrelle")->getComponent<game::NPCMovement>();
        ASSERT_TRUE(health && npc);
    }
    bool active(const char* path) {
        GameObject* o = rt.world().findPath(path);
        // A path that leads to no object counts as inactive.
        return o && o->activeInHierarchy();
    }
    int plays(const std::string& clip) {
        int n = 0;
        // The comparison adds 1 for each log entry of this clip and 0 for the others.
        for (auto& r : Audio::current()->playLog()) n += r.clip == clip;
        return n;
    }
};
}  // namespace

TEST_F(TestLevel, StaringAtHerKillsAndTheMenuFollowsTenSecondsLater) {
    rt.runFor(3);
    EXPECT_TRUE(npc->isVisible);
    EXPECT_TRUE(npc->vorrelleSeePlayer);
    EXPECT_EQ(npc->myState, game::NPC::Idle);
    EXPECT_FLOAT_EQ(health->healthDecayRateBlood, 15);  // the far band, at the scene's rate
    // Three seconds at 15 per second take 45, leaving about 55; the tolerance of 1 allows for the
    // first frames.
    EXPECT_NEAR(health->health, 100 - 15 * 3, 1);
    EXPECT_EQ(plays("sounds/sighting_far.wav"), 1);
    EXPECT_GT(health->bloodScreenVorrelle->color.a, 0.4f);

    // The remaining 55 points last about 3.7 s, well inside the limit of 5.
    ASSERT_TRUE(rt.runUntil([&] { return health->deadPlayer; }, 5));
    const double death = Time::time();
    // A full 100 points at 15 per second run out after about 6.67 s, so the drain has to start
    // almost at once and keep its rate.
    EXPECT_NEAR(death, 100.0 / 15, 0.1);
    EXPECT_EQ(ads.count("loadInterstitial"), 1);
    EXPECT_FALSE(active("Vorrelle"));
    EXPECT_TRUE(active("DeathScreen/Face"));
    EXPECT_FALSE(active("DeathScreen/Black"));

    // The extra 0.05 s carries the check just past the two second mark instead of landing on it.
    rt.runFor(2.05);
    EXPECT_TRUE(active("DeathScreen/Black"));
    EXPECT_FALSE(active("DeathScreen/GameOver"));
    rt.runFor(2);
    EXPECT_TRUE(active("DeathScreen/GameOver"));
    // About 4.05 s have passed since the death, so the menu is due in some 5.95 s, within the
    // limit of 7.
    ASSERT_TRUE(rt.runUntil([&] { return rt.world().sceneName() == "Menu"; }, 7));
    EXPECT_NEAR(Time::time() - death, 10, 0.05);
    EXPECT_EQ(ads.count("showInterstitial"), 0);  // none was ready
}

TEST_F(TestLevel, LookingAwayAfterTheSightingSendsHerToTheBackRoom) {
    rt.runFor(1);
    EXPECT_TRUE(npc->hasPlayedSeenSoundFar);
    const float drained = health->health;
    // One second of staring costs about 15 points, leaving roughly 85.
    EXPECT_LT(drained, 90);

    // Half a turn puts her behind the player, and a single step has to be enough for her to be
    // moved.
    rt.world().findPath("Player")->transform().setEulerAngles({0, 180, 0});
    rt.step();
    const Vec3 at = rt.world().findPath("Vorrelle")->transform().position();
    // Any spot inside the rectangle is accepted, not one fixed point.
    EXPECT_GE(at.x, -10);
    EXPECT_LE(at.x, 10);
    EXPECT_GE(at.z, 11);
    EXPECT_LE(at.z, 14);
    EXPECT_TRUE(npc->startTeleportTimer);
    EXPECT_EQ(npc->myState, game::NPC::Chasing);

    rt.runFor(0.5);
    // Half a second after the turn the health has neither drained further nor begun to climb.
    EXPECT_FLOAT_EQ(health->health, drained);  // all or nothing
    // The full value has to arrive within another 1.5 s, so recovery comes between about 0.5 and 2
    // s after looking away.
    ASSERT_TRUE(rt.runUntil([&] { return health->health == 100; }, 1.5));
    EXPECT_FALSE(health->bloodScreenVorrelle->enabled());
    EXPECT_FALSE(health->deadPlayer);
}
