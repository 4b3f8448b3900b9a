// How Vorrelle moves: start-up, the plain distance rule, steering with its two obstacle rays,
// the velocity the physics step applies and the ground contacts.
#include <gtest/gtest.h>

#include "monster_fixture.h"

using namespace engine;
using game::NPC;
using game::NPCMovement;
using game::PlayerHealth;

namespace {
float horizontalSpeed(const Rigidbody& b) {
    Vec3 v = b.velocity();
    v.y = 0;
    return magnitude(v);
}
}  // namespace

TEST(MonsterStart, FindsThePlayerByNameOrFallsBackWithTheQuotedLines) {
    {  // the object named "Player" wins over the scene's target
        monstertest::Level lv;
        GameObject& other = lv.world.createObject("Someone");
        lv.npc->target = &other.transform();
        LogCapture log;
        lv.rt.step();
        EXPECT_EQ(lv.npc->target.get(), &lv.player->transform());
        EXPECT_EQ(lv.npc->playerHealthScript.get(), lv.health);
        EXPECT_FALSE(log.containsInfo("no object named player was found"));
        EXPECT_TRUE(lv.body->freezeRotation);
        EXPECT_FLOAT_EQ(lv.npc->middleRangeSqr, 64);
        EXPECT_FLOAT_EQ(lv.npc->maximumRangeSqr, 225);
        EXPECT_FLOAT_EQ(lv.npc->reduceDistanceAmount, 11.0f / 7);
    }
    {  // no "Player": the scene's target stays, and its health is taken from it
        monstertest::Level lv;
        lv.player->setName("Hero");
        lv.npc->target = &lv.player->transform();
        LogCapture log;
        lv.rt.step();
        EXPECT_EQ(log.count("no object named player was found"), 1);
        EXPECT_FALSE(log.containsWarning("No Target Object in the Inspector"));
        EXPECT_EQ(lv.npc->target.get(), &lv.player->transform());
        EXPECT_EQ(lv.npc->playerHealthScript.get(), lv.health);
    }
    {  // neither: both lines, and she stands still without failing
        monstertest::Level lv;
        lv.player->setName("Hero");
        LogCapture log;
        lv.rt.runFor(0.5);
        EXPECT_TRUE(log.containsInfo("no object named player was found"));
        EXPECT_TRUE(log.containsWarning("No Target Object in the Inspector"));
        EXPECT_EQ(log.count("NPCMovement on \"Vorrelle\": no target; she stands still"), 1);
        EXPECT_FALSE(lv.npc->target);
    }
}

TEST(MonsterStart, PlainModeLooksNothingUpAndFollowsTheDistanceRule) {
    monstertest::Level lv;
    lv.npc->isDrusk = false;
    lv.rt.step();
    EXPECT_FALSE(lv.npc->target);  // the scene must set it
    lv.npc->target = &lv.player->transform();

    const struct {
        float min, mid, max, distance;
        bool chasing;
        NPC expected;
    } cases[] = {
        {3, 8, 15, 20, true, NPC::Chasing}, {3, 8, 15, 20, false, NPC::FreeRoam},
        {3, 8, 15, 5, true, NPC::Chasing},  {3, 8, 15, 5, false, NPC::FreeRoam},
        {3, 8, 15, 10, true, NPC::Chasing}, {3, 8, 15, 10, false, NPC::RunningAway},
        {3, 8, 15, 15, true, NPC::Chasing}, {3, 8, 15, 8, false, NPC::RunningAway},
        {12, 8, 15, 10, true, NPC::Idle},   {12, 8, 15, 10, false, NPC::RunningAway},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " chasing " << c.chasing);
        lv.npc->minimumRangeSqr = c.min * c.min;
        lv.npc->middleRangeSqr = c.mid * c.mid;
        lv.npc->maximumRangeSqr = c.max * c.max;
        lv.npc->isNpcChasing = c.chasing;
        lv.pose(c.distance, 0);
        lv.npc->MakeSomeDecisions();
        EXPECT_EQ(lv.npc->myState, c.expected);
    }
}

TEST(MonsterMovement, FreeRoamPicksAFlatDirectionEveryFewSeconds) {
    monstertest::Level lv;
    lv.npc->isDrusk = false;
    lv.npc->isNpcChasing = false;
    lv.rt.step();
    lv.npc->target = &lv.player->transform();
    lv.pose(40, 180);
    int changes = 0;
    Vec3 last = lv.npc->calcDir;
    for (int i = 0; i < 60 * 20; ++i) {
        lv.rt.step();
        if (lv.npc->calcDir != last) {
            ++changes;
            last = lv.npc->calcDir;
            EXPECT_EQ(last.y, 0);
            EXPECT_GE(lv.npc->freeRoamTimerMaxAdjusted, 3.5f);
            EXPECT_LE(lv.npc->freeRoamTimerMaxAdjusted, 6.5f);
        }
    }
    EXPECT_EQ(lv.npc->myState, NPC::FreeRoam);
    EXPECT_GE(changes, 3);
    EXPECT_LE(changes, 6);
}

// One call of Moving on a body that already walks (no swerve) or stands (swerve), with and
// without a slanted wall ahead.
TEST(MonsterMovement, ObstacleRaysSteerAwayAndASlowBodySwervesRight) {
    const struct {
        const char* name;
        const char* wallTag;  // null: no wall
        bool moving;
        int turn;  // sign of the new forward's x: her right is -x
    } cases[] = {
        {"open floor, walking", nullptr, true, 0},
        {"slanted wall ahead", "Untagged", true, +1},
        {"slanted Terrain ahead is ignored", "Terrain", true, 0},
        {"standing still swerves right", nullptr, false, -1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        monstertest::Level lv;
        lv.rt.step();
        lv.pose(10, 180);                                // she stands at z = 10 facing -z
        lv.player->transform().setPosition({50, 1, 0});  // out of the rays' way
        if (c.wallTag) lv.box("Slant", {0, 1, 6}, {6, 2, 0.2f}, c.wallTag, {0, 30, 0});
        lv.sync();
        lv.body->setVelocity(c.moving ? Vec3(0, -2, -5) : Vec3(0));
        lv.npc->Moving(Vec3(0, 0, -1));
        const Vec3 f = lv.vorrelle->transform().forward();
        if (c.turn == 0)
            EXPECT_NEAR(f.x, 0, 1e-4);
        else
            EXPECT_GT(f.x * c.turn, 0.005f);
        const Vec3 want = f * lv.npc->moveSpeed;
        EXPECT_NEAR(lv.npc->desiredVelocity.x, want.x, 1e-4);
        EXPECT_NEAR(lv.npc->desiredVelocity.z, want.z, 1e-4);
        EXPECT_FLOAT_EQ(lv.npc->desiredVelocity.y, c.moving ? -2.0f : 0.0f);
    }
}

// In the air the physics has her (she falls straight); on the Terrain the step applies the
// walk; a seen Vorrelle stands facing the player; leaving the ground clears the flag.
TEST(MonsterMovement, PhysicsStepAppliesTheWalkOnlyOnTerrain) {
    monstertest::Level lv;
    lv.rt.step();
    lv.pose(12, 180);
    lv.vorrelle->transform().setPosition({0, 4, 12});
    lv.sync();
    lv.rt.runFor(0.3);
    EXPECT_FALSE(lv.npc->isGrounded);
    EXPECT_EQ(lv.npc->myState, NPC::Chasing);
    EXPECT_LT(lv.body->velocity().y, -1);
    EXPECT_LT(horizontalSpeed(*lv.body), 1e-3f);

    ASSERT_TRUE(lv.rt.runUntil([&] { return lv.npc->isGrounded; }, 2));
    lv.rt.runFor(0.5);
    EXPECT_TRUE(lv.npc->isGrounded);
    EXPECT_NEAR(horizontalSpeed(*lv.body), 6, 0.3);
    EXPECT_LT(lv.vorrelle->transform().position().z, 11.5f);  // she came closer

    lv.player->transform().setEulerAngles({0, 0, 0});  // he looks at her
    lv.rt.runFor(0.1);
    EXPECT_EQ(lv.npc->myState, NPC::Idle);
    EXPECT_LT(horizontalSpeed(*lv.body), 0.05f);
    Vec3 to = lv.player->transform().position() - lv.vorrelle->transform().position();
    to.y = 0;
    EXPECT_LT(angleBetween(lv.vorrelle->transform().forward(), to), 0.5f);
    EXPECT_NEAR(lv.vorrelle->transform().forward().y, 0, 1e-4);

    lv.vorrelle->transform().setPosition({0, 30, 12});
    lv.sync();
    lv.rt.runFor(0.1);
    EXPECT_FALSE(lv.npc->isGrounded);
}

TEST(MonsterMovement, ReduceDistanceSevenTimesTakesTheRangeDownToFourLess) {
    monstertest::Level lv;
    lv.rt.step();
    for (int i = 0; i < 7; ++i) lv.npc->ReduceDistance();
    EXPECT_NEAR(lv.npc->minimumRange, 3 - (15 - 4), 1e-4);
    EXPECT_NEAR(lv.npc->minimumRangeSqr, 64, 1e-3);
    EXPECT_NEAR(lv.npc->moveSpeed, 6 + 7 * 0.2f, 1e-4);
}
