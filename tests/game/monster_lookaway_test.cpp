// The look-away rule, one frame at a time: does the player look at her, how far is she, and
// what do the line casts from her sides meet.
#include <gtest/gtest.h>

#include "monster_fixture.h"

using namespace engine;
using game::NPC;

namespace {

enum class Look { Away, At };
// What stands between her and the player's see point. RightWall and LeftWall cover one side's
// line only; Full covers every line. Ahead moves the see point out of the player's body into
// the empty air in front of him, so that a line meets nothing; with Decoy an object that also
// carries the player's name stands on the left line only.
enum class Scene { Open, RightWall, LeftWall, Full, Ahead, AheadRightWall, AheadDecoy };
enum class Effect { Nothing, Recover, DrainNear, DrainFar };

struct Case {
    const char* name;
    Look look;
    float distance;  // ranges 3, 8, 15
    Scene scene;
    NPC before;
    bool nearFlag, farFlag;  // sighting sounds already played
    bool flashlightOff;
    NPC after;
    Effect effect;
    float rate;  // the player's drain rate afterwards (6 before the frame)
    const char* sound;
    bool teleported, seesPlayer, pulled;
};

constexpr NPC I = NPC::Idle, C = NPC::Chasing;
constexpr Look A = Look::At, W = Look::Away;

const Case kCases[] = {
    // name                                   look dist scene               before near   far light
    // after effect            rate sound   tele   sees   pulled
    {"away, inside minimum range", W, 2, Scene::Open, C, false, false, false, I, Effect::Recover, 6,
     nullptr, false, false, false},
    {"away, near band", W, 6, Scene::Open, I, false, false, false, C, Effect::Recover, 6, nullptr,
     false, false, false},
    {"away after a near sighting", W, 6, Scene::Open, I, true, false, false, C, Effect::Recover, 6,
     nullptr, true, false, false},
    {"away after a far sighting", W, 12, Scene::Open, I, false, true, false, C, Effect::Recover, 6,
     nullptr, true, false, false},
    {"away in the far band, near flag only", W, 12, Scene::Open, I, true, false, false, C,
     Effect::Recover, 6, nullptr, false, false, false},
    {"beyond range, clear", A, 20, Scene::Open, C, false, false, false, I, Effect::Recover, 6,
     nullptr, false, false, false},
    {"beyond range, blocked", A, 20, Scene::Full, C, false, false, false, C, Effect::Recover, 6,
     nullptr, false, false, false},
    {"near, clear", A, 6, Scene::Open, C, false, false, false, I, Effect::DrainNear, 30, "near",
     false, true, true},
    {"near, right blocked, left clear", A, 6, Scene::RightWall, C, false, false, false, I,
     Effect::DrainNear, 30, "near", false, true, true},
    {"near, left blocked, right clear", A, 6, Scene::LeftWall, C, false, false, false, I,
     Effect::DrainNear, 30, "near", false, true, true},
    {"near, both blocked", A, 6, Scene::Full, I, false, false, false, C, Effect::Recover, 6,
     nullptr, false, false, false},
    {"near, right blocked, left empty", A, 6, Scene::AheadRightWall, I, false, false, false, C,
     Effect::Recover, 6, nullptr, false, false, false},
    {"near, right empty, left clear", A, 6, Scene::AheadDecoy, C, false, false, false, C,
     Effect::Nothing, 6, nullptr, false, false, false},
    {"near, clear, flashlight off", A, 6, Scene::Open, C, false, false, true, I, Effect::Nothing,
     30, nullptr, false, true, true},
    {"near, clear, sound already played", A, 6, Scene::Open, C, true, false, false, I,
     Effect::DrainNear, 30, nullptr, false, true, true},
    {"far, clear", A, 12, Scene::Open, C, false, false, false, I, Effect::DrainFar, 15, "far",
     false, true, true},
    {"far, right blocked, left clear", A, 12, Scene::RightWall, I, false, false, false, C,
     Effect::Recover, 6, nullptr, false, false, false},
    {"far, right empty, left clear", A, 12, Scene::AheadDecoy, C, false, false, false, I,
     Effect::DrainFar, 15, "far", false, true, true},
    {"far, both empty", A, 12, Scene::Ahead, C, false, false, false, C, Effect::Nothing, 6, nullptr,
     false, false, false},
    {"far, clear, flashlight off", A, 12, Scene::Open, C, false, false, true, I, Effect::Nothing,
     15, nullptr, false, true, true},
    {"exactly at maximum range", A, 15, Scene::Open, C, false, false, false, C, Effect::Nothing, 6,
     nullptr, false, false, false},
};

void build(monstertest::Level& lv, const Case& c) {
    const float mid = c.distance / 2;
    // The side lines cross z = mid at x = -0.125 (her right) and x = +0.125 (her left).
    switch (c.scene) {
        case Scene::Open:
        case Scene::Ahead:
            break;
        case Scene::RightWall:
        case Scene::AheadRightWall:
            lv.box("WallR", {-0.6f, 1.6f, mid}, {1.1f, 0.8f, 0.1f});
            break;
        case Scene::LeftWall:
            lv.box("WallL", {0.6f, 1.6f, mid}, {1.1f, 0.8f, 0.1f});
            break;
        case Scene::Full:
            lv.box("Wall", {0, 1.5f, mid}, {4, 3, 0.1f});
            break;
        case Scene::AheadDecoy:
            lv.box("Player", {0.13f, 1.55f, 1.2f + (c.distance - 1.2f) / 2}, {0.1f, 0.4f, 0.1f});
            break;
    }
    const bool ahead =
        c.scene == Scene::Ahead || c.scene == Scene::AheadRightWall || c.scene == Scene::AheadDecoy;
    if (ahead) {
        GameObject& point = lv.world.createObject("AheadPoint");
        point.transform().setPosition({0, 1.6f, 1.2f});
        lv.npc->targetSeePoint = &point.transform();
    }
}

}  // namespace

TEST(LookAwayRule, OneFrameOfTheRuleForEachLookBandAndLine) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        monstertest::Level lv;
        ASSERT_NE(lv.npc, nullptr);
        lv.pose(30, 180);
        lv.rt.step();  // starts everything

        const float yaw = c.look == Look::At ? 10.0f : 180.0f;
        lv.pose(c.distance, yaw);
        build(lv, c);
        lv.sync();
        auto& npc = *lv.npc;
        auto& hp = *lv.health;
        npc.myState = c.before;
        npc.hasPlayedSeenSound = c.nearFlag;
        npc.hasPlayedSeenSoundFar = c.farFlag;
        npc.playerFlashlightOff = c.flashlightOff;
        hp.health = hp.Tempohealth = 50;
        hp.healthFull = false;
        hp.healthDecayRateBlood = 6;
        Audio::current()->clearPlayLog();
        const float offBefore = lv.offAngle();
        const Quat turnBefore = lv.player->transform().rotation();

        lv.rt.step();

        EXPECT_EQ(npc.myState, c.after);
        EXPECT_EQ(npc.isVisible, c.look == Look::At);
        EXPECT_EQ(npc.vorrelleSeePlayer, c.seesPlayer);
        EXPECT_FLOAT_EQ(hp.healthDecayRateBlood, c.rate);
        const float dt = 1.0f / 60;
        switch (c.effect) {
            case Effect::Nothing:
                EXPECT_FLOAT_EQ(hp.health, 50);
                EXPECT_FLOAT_EQ(hp.Tempohealth, 50);
                break;
            case Effect::Recover:  // all or nothing: only the overlay value moves
                EXPECT_FLOAT_EQ(hp.health, 50);
                EXPECT_NEAR(hp.Tempohealth, 50 + 6 * dt, 1e-4);
                break;
            case Effect::DrainNear:
                EXPECT_NEAR(hp.health, 50 - 30 * dt, 1e-4);
                EXPECT_NEAR(hp.Tempohealth, 50 - 30 * dt, 1e-4);
                break;
            case Effect::DrainFar:
                EXPECT_NEAR(hp.health, 50 - 15 * dt, 1e-4);
                EXPECT_NEAR(hp.Tempohealth, 50 - 15 * dt, 1e-4);
                break;
        }
        const auto& log = Audio::current()->playLog();
        if (c.sound) {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].clip, std::string("sounds/") + c.sound + ".wav");
            EXPECT_EQ(log[0].position, lv.player->transform().position());
            EXPECT_TRUE(std::string(c.sound) == "near" ? npc.hasPlayedSeenSound
                                                       : npc.hasPlayedSeenSoundFar);
        } else {
            EXPECT_TRUE(log.empty());
        }
        if (c.look == Look::Away) {
            EXPECT_FALSE(npc.hasPlayedSeenSound);
            EXPECT_FALSE(npc.hasPlayedSeenSoundFar);
        }
        const Vec3 at = lv.vorrelle->transform().position();
        const bool inArea = at.x >= 20 && at.x <= 22 && at.z >= 20 && at.z <= 22;
        EXPECT_EQ(inArea, c.teleported) << at.x << ", " << at.z;
        if (c.teleported) {
            EXPECT_FLOAT_EQ(at.y, 1);
            EXPECT_TRUE(npc.startTeleportTimer);
        }
        if (c.pulled)
            EXPECT_LT(lv.offAngle(), offBefore - 1);
        else
            EXPECT_LT(angleBetween(lv.player->transform().rotation(), turnBefore), 1e-3f);
    }
}

// The near sound plays once per sighting; looking away inside the middle range sends her away
// and clears the flags, so the next sighting plays it again.
TEST(LookAwayRule, SightingSoundOncePerSightingAndTeleportOnLookingAway) {
    monstertest::Level lv;
    lv.pose(30, 180);
    lv.rt.step();
    lv.pose(6, 0);
    Audio::current()->clearPlayLog();
    lv.rt.runFor(0.4);  // under half a second: the pull is still on
    EXPECT_EQ(lv.plays("sounds/near.wav"), 1);
    EXPECT_EQ(lv.npc->myState, NPC::Idle);
    EXPECT_TRUE(lv.npc->hasPlayedSeenSound);
    EXPECT_LT(lv.health->health, 100 - 30 * 0.35f);

    lv.player->transform().setEulerAngles({0, 180, 0});
    lv.rt.step();
    const Vec3 at = lv.vorrelle->transform().position();
    EXPECT_TRUE(at.x >= 20 && at.x <= 22 && at.z >= 20 && at.z <= 22);
    EXPECT_FALSE(lv.npc->hasPlayedSeenSound);
    EXPECT_FALSE(lv.npc->hasPlayedSeenSoundFar);

    lv.health->seeVorrelleFreeze = false;
    lv.pose(6, 0);
    lv.rt.step();
    EXPECT_EQ(lv.plays("sounds/near.wav"), 2);
}

// Walls play no part in whether the player looks at her: only the body's forward direction
// and the cone of offScreenDot.
TEST(LookAwayRule, ViewConeFollowsTheBodyNotTheWalls) {
    monstertest::Level lv;
    lv.pose(30, 180);
    lv.rt.step();
    lv.box("Wall", {0, 1.5f, 3}, {4, 3, 0.1f});
    const struct {
        float yaw;
        bool visible;
    } cases[] = {{0, true}, {30, true}, {-35, true}, {40, false}, {90, false}, {180, false}};
    for (auto& c : cases) {
        lv.pose(6, c.yaw);
        lv.npc->CheckIfVisible();
        EXPECT_EQ(lv.npc->isVisible, c.visible) << c.yaw;
        EXPECT_FALSE(lv.npc->vorrelleSeePlayer);
    }
}
