// Vorrelle's teleports: near the player (TeleportEnemy), away to her area (Teleportaway), the
// 15-second timer and the repeating teleport.
#include <gtest/gtest.h>

#include "monster_fixture.h"

using namespace engine;

namespace {
// Sets moveSpeed before the first step and the pose after it, so the pose replaces whatever
// start-up did to the positions. From then on a change of her position can be put down to a
// teleport.
struct Teleports : ::testing::Test {
    monstertest::Level lv;
    game::NPCMovement& npc = *lv.npc;
    void SetUp() override {
        npc.moveSpeed = 0;  // she stays where a teleport put her
        lv.rt.step();
        lv.pose(30, 180);  // far away, and he looks away from her
    }
    Vec3 at() const { return lv.vorrelle->transform().position(); }
    // A square of 2 × 2 units on the ground plane; the height is left to a separate check.
    bool inArea() const { return at().x >= 20 && at().x <= 22 && at().z >= 20 && at().z <= 22; }
};
}  // namespace

TEST_F(Teleports, NearThePlayerOnTheSideGivenOnlyOverTerrain) {
    const struct {
        const char* name;
        // Factor on the 3 units along his facing: 1 lands at x = 0 + 3, -1 at x = 0 - 3, and 0
        // leaves his own x and z.
        float side;
        Vec3 player;
        const char* ground;  // tag of a box under the landing point; null: the floor
        bool teleports;
        Vec3 expected;
    } cases[] = {
        {"in front", 1, {0, 1, 0}, nullptr, true, {3, 1, 0}},
        {"behind", -1, {0, 1, 0}, nullptr, true, {-3, 1, 0}},
        {"side never set: the player's own x and z", 0, {5, 1, 7}, nullptr, true, {5, 1, 7}},
        {"landing on something else", 1, {0, 1, 0}, "Untagged", false, {}},
        {"landing on other Terrain", 1, {0, 1, 0}, "Terrain", true, {3, 1, 0}},
        {"off the floor's edge", 1, {98.5f, 1, 0}, nullptr, false, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts her back far from the landing points, so that a refused teleport and a completed
        // one end in different places.
        lv.pose(30, 180);
        lv.player->transform().setPosition(c.player);
        lv.player->transform().setEulerAngles({0, 90, 0});  // facing +x
        // Centred on the landing point 3 units along +x. The two crates differ in their tag alone,
        // so the tag must decide the outcome.
        GameObject* crate =
            c.ground ? &lv.box("Crate", {3, 0.25f, 0}, {1, 0.5f, 1}, c.ground) : nullptr;
        lv.sync();
        npc.VorrelleTeleportPos = c.side;
        // Switched on by hand so that both outcomes show: a teleport clears it, a refused one must
        // leave it on.
        npc.startTeleportTimer = true;
        const Vec3 before = at();
        npc.TeleportEnemy();
        if (c.teleports) {
            EXPECT_NEAR(at().x, c.expected.x, 1e-4);
            EXPECT_NEAR(at().y, c.expected.y, 1e-4);  // the height point's, not the ground's
            EXPECT_NEAR(at().z, c.expected.z, 1e-4);
            EXPECT_FALSE(npc.startTeleportTimer);
        } else {
            EXPECT_EQ(at(), before);
            EXPECT_TRUE(npc.startTeleportTimer);
        }
        if (crate) {
            // The cases share one level, so a crate left behind would lie under the next landing
            // at x = 3 as well.
            lv.world.destroy(*crate);
            lv.rt.step();
        }
    }
}

TEST_F(Teleports, FifteenSecondTimerStoppedByTheRepeatingTeleportResumesAtTheNextTeleportAway) {
    // The repeating teleport first fires 20 s after the start; the timer starts 10 s before.
    npc.playerHaveBook = true;
    npc.VorrelleTeleportPos = 1;
    const double begin = Time::time();
    lv.rt.runFor(10);
    // Starts the timer at 10 s, which would make it due at 25 s. The repeating teleport at 20 s
    // comes first and clears the flag with 10 s counted.
    npc.Teleportaway();
    EXPECT_TRUE(inArea());
    EXPECT_FLOAT_EQ(at().y, 1);
    EXPECT_TRUE(npc.startTeleportTimer);
    ASSERT_TRUE(lv.rt.runUntil([&] { return !npc.startTeleportTimer; }, 11));
    EXPECT_NEAR(Time::time() - begin, 20, 0.02);
    EXPECT_NEAR(npc.teleportTimer, 10, 0.05);              // stopped, not reset
    EXPECT_NEAR(distance(at(), Vec3(0, 1, -3)), 0, 1e-3);  // in front of him (he faces -z)
    lv.rt.runFor(3);
    EXPECT_NEAR(npc.teleportTimer, 10, 0.05);

    npc.Teleportaway();
    const double again = Time::time();
    // With 10 s already counted, 5 more reach 15; a timer that began anew would miss the limit of
    // 6 s.
    ASSERT_TRUE(lv.rt.runUntil([&] { return !npc.startTeleportTimer; }, 6));
    EXPECT_NEAR(Time::time() - again, 5, 0.05);
    // Running out sets the count back to 0, unlike the stop above, which kept it at 10.
    EXPECT_EQ(npc.teleportTimer, 0);
    // Rules out 0, for which the position checks below would accept a landing on the player
    // himself.
    ASSERT_TRUE(npc.VorrelleTeleportPos == 1 || npc.VorrelleTeleportPos == -1);
    EXPECT_EQ(npc.VorrelleTeleportPos, npc.number == 1 ? -1 : 1);
    EXPECT_NEAR(at().x, 0, 1e-3);
    EXPECT_NEAR(at().z, -3 * npc.VorrelleTeleportPos, 1e-3);
}

TEST_F(Teleports, WithoutTheBookNoNearTeleportFollows) {
    npc.Teleportaway();
    const Vec3 away = at();
    // Longer than the 15 s of the timer, but short of the 20 s at which the repeating teleport
    // first fires.
    lv.rt.runFor(16);
    EXPECT_TRUE(npc.startTeleportTimer);
    // Exactly 0 means that no time was counted; a timer that wrapped at 15 s and went on would
    // read about 1.
    EXPECT_EQ(npc.teleportTimer, 0);
    EXPECT_NEAR(at().x, away.x, 1e-3);
    EXPECT_NEAR(at().z, away.z, 1e-3);
}

TEST_F(Teleports, WhenDeadNothingTeleportsAndTheTimerStands) {
    npc.youAreDead = true;
    npc.playerHaveBook = true;
    const Vec3 before = at();
    npc.Teleportaway();
    EXPECT_EQ(at(), before);
    EXPECT_FALSE(npc.startTeleportTimer);
    npc.VorrelleTeleportPos = 1;
    npc.TeleportEnemy();
    EXPECT_EQ(at(), before);
    // Teleportaway refused to start the timer, so the flag is forced on to show that the count
    // itself also stands still.
    npc.startTeleportTimer = true;
    lv.rt.runFor(16);
    EXPECT_EQ(npc.teleportTimer, 0);
    EXPECT_TRUE(npc.startTeleportTimer);
    EXPECT_NEAR(at().z, before.z, 1e-3);
}

namespace {
// Runs until she lands in front of the player (0, 1, -3); the game time when she did, or -1.
double nextNearTeleport(monstertest::Level& lv, double within) {
    auto near = [&] {
        return distance(lv.vorrelle->transform().position(), Vec3(0, 1, -3)) < 0.01f;
    };
    // A timeout gives -1, which lies far from the times the callers expect, so their checks fail.
    if (!lv.rt.runUntil(near, within)) return -1;
    const double t = Time::time();
    // Moves her off again; otherwise the next call would find her still in place and return at
    // once.
    lv.pose(30, 180);
    return t;
}
}  // namespace

TEST(RepeatingTeleport, FirstAfterTwentySecondsThenEveryIntervalTimesOnePointThree) {
    monstertest::Level lv;
    // 10 × 1.3 makes an interval of 13 s, so the ticks fall at 20, 33, 46 and 59 s.
    lv.npc->teleportRepeating = 10;
    lv.npc->moveSpeed = 0;
    lv.npc->VorrelleTeleportPos = 1;
    lv.rt.step();
    const double start = Time::time();
    lv.pose(30, 180);
    EXPECT_FLOAT_EQ(lv.npc->repeatingTeleportInterval(), 13);
    EXPECT_NEAR(nextNearTeleport(lv, 21) - start, 20, 0.02);
    EXPECT_NEAR(nextNearTeleport(lv, 14) - start, 33, 0.02);

    // Away for a while: the tick that fell meanwhile is skipped, the schedule goes on.
    lv.rt.runFor(1);
    // She is inactive from 34 to 53 s, across the tick at 46 s. The next comes at 59 s, 6 s after
    // her return; an interval counted anew from 53 s would end at 66 s.
    lv.vorrelle->setActive(false);
    lv.rt.runFor(19);
    lv.vorrelle->setActive(true);
    lv.pose(30, 180);
    EXPECT_NEAR(nextNearTeleport(lv, 7) - start, 59, 0.02);
}

TEST(RepeatingTeleport, ZeroOrNegativeIntervalTurnsItOffWithOneWarning) {
    // -2 × 1.3 would be -2.6, yet the interval must read 0 in both cases.
    for (float repeating : {0.0f, -2.0f}) {
        SCOPED_TRACE(repeating);
        monstertest::Level lv;
        lv.npc->teleportRepeating = repeating;
        lv.npc->moveSpeed = 0;
        lv.npc->VorrelleTeleportPos = 1;
        // Created before the first step, so that a warning given at start-up is counted.
        LogCapture log;
        lv.rt.step();
        lv.pose(30, 180);
        const Vec3 before = lv.vorrelle->transform().position();
        // Passes the usual first tick at 20 s and leaves time for a second warning, which must not
        // come.
        lv.rt.runFor(40);
        EXPECT_EQ(log.warningCount(), 1);
        EXPECT_TRUE(log.containsWarning("NPCMovement on \"Vorrelle\": teleportRepeating is "));
        EXPECT_TRUE(log.containsWarning("the repeating teleport is off"));
        EXPECT_EQ(lv.npc->repeatingTeleportInterval(), 0);
        EXPECT_NEAR(lv.vorrelle->transform().position().z, before.z, 1e-3);
    }
}
