// The player's health: the drain and its all-or-nothing recovery, the blood overlay, hand hits
// and the pull of the view towards Vorrelle.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/audio/PlayMusic.h"
#include "monster_fixture.h"

using namespace engine;
using game::PlayerHealth;

namespace {
// Calls the health component once per frame, the way the monster does.
struct Caller : Component {
    PlayerHealth* health = nullptr;
    enum { Off, Drain, Recover } mode = Off;
    void update() override {
        if (mode == Drain) health->HealthDecreaseBlood();
        if (mode == Recover) health->HealthIncreaseBlood();
    }
};

struct Health : ::testing::Test {
    monstertest::Level lv;
    PlayerHealth& hp = *lv.health;
    Image& blood = *lv.world.findPath("HUD/Blood")->getComponent<Image>();
    game::PlayMusic& tension = *lv.world.findPath("ScreenSound")->getComponent<game::PlayMusic>();
    Caller& caller = lv.world.createObject("Caller").addComponent<Caller>();
    void SetUp() override {
        lv.npc->setEnabled(false);  // the tests call the health component themselves
        caller.health = &hp;
        lv.rt.step();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) lv.rt.step();
    }
};
}  // namespace

TEST_F(Health, StartClearsTheOverlayKeepingItsColour) {
    EXPECT_EQ(blood.color, Color(0.6f, 0, 0, 0));
    EXPECT_FLOAT_EQ(hp.startingHealth, 100);
    EXPECT_TRUE(hp.healthFull);
    EXPECT_EQ(hp.playerStop.get(), lv.world.findPath("Player/Head/Main Camera"));
}

TEST_F(Health, DrainAtThirtyForOneSecondThenRecoveryAllAtOnce) {
    hp.healthDecayRateBlood = 30;
    caller.mode = Caller::Drain;
    frames(60);
    EXPECT_FLOAT_EQ(hp.health, 70);
    EXPECT_FLOAT_EQ(hp.Tempohealth, 70);
    EXPECT_NEAR(blood.color.a, 0.3f, 1e-5);
    EXPECT_TRUE(blood.enabled());
    EXPECT_FALSE(tension.fading);

    caller.mode = Caller::Recover;
    frames(59);
    EXPECT_FLOAT_EQ(hp.Tempohealth, 99.5f);
    EXPECT_FLOAT_EQ(hp.health, 70);  // recovery does not raise health bit by bit
    EXPECT_NEAR(blood.color.a, 0.005f, 1e-5);
    EXPECT_TRUE(tension.fading);
    frames(1);
    EXPECT_FLOAT_EQ(hp.Tempohealth, 100);
    EXPECT_FLOAT_EQ(hp.health, 100);
    EXPECT_FALSE(blood.enabled());
    EXPECT_NEAR(blood.color.a, 0, 1e-6);
    frames(1);
    EXPECT_TRUE(hp.healthFull);
    EXPECT_FLOAT_EQ(hp.Tempohealth, 100);  // full: recovery steps do nothing
}

TEST_F(Health, ASecondSightingDuringRecoveryDrainsOnFromTheLowHealth) {
    hp.healthDecayRateBlood = 30;
    caller.mode = Caller::Drain;
    frames(60);
    caller.mode = Caller::Recover;
    frames(30);
    EXPECT_FLOAT_EQ(hp.Tempohealth, 85);
    caller.mode = Caller::Drain;
    frames(1);
    EXPECT_FLOAT_EQ(hp.health, 69.5f);
    EXPECT_FLOAT_EQ(hp.Tempohealth, 84.5f);
    caller.mode = Caller::Recover;
    frames(30);
    EXPECT_FLOAT_EQ(hp.health, 69.5f);
    frames(1);
    EXPECT_FLOAT_EQ(hp.health, 100);
}

TEST_F(Health, HeadHitRecoveryRunsByItselfWhileVorrelleIsInactive) {
    hp.healthDecayRateBlood = 30;
    hp.health -= 50;  // what a head strike does
    hp.Tempohealth -= 50;
    hp.vorrelleInActive = true;
    // The first frame's step still finds the flag "full" of the frame before; 99 steps follow.
    frames(100);
    EXPECT_FLOAT_EQ(hp.Tempohealth, 99.5f);
    EXPECT_TRUE(hp.vorrelleInActive);
    frames(1);
    EXPECT_FLOAT_EQ(hp.health, 100);
    EXPECT_FALSE(hp.vorrelleInActive);
}

TEST_F(Health, HandHitCostsOnlyHealthUntilTheNextRecoveryStep) {
    hp.playerBleed = hp.playerRiven = false;
    Audio::current()->clearPlayLog();
    GameObject& hand = lv.box("Hand", {0, 1, 5}, {0.4f, 0.4f, 0.4f}, "monsterHand");
    hand.getComponent<BoxCollider>()->isTrigger = true;
    hand.getComponent<BoxCollider>()->refresh();
    GameObject& other = lv.box("Crate", {0, 1, 5}, {0.4f, 0.4f, 0.4f});
    other.getComponent<BoxCollider>()->isTrigger = true;
    other.getComponent<BoxCollider>()->refresh();
    frames(2);

    other.transform().setPosition({0, 1, 0.2f});  // another trigger: ignored
    frames(3);
    EXPECT_FLOAT_EQ(hp.health, 100);

    hand.transform().setPosition({0, 1, 0.2f});
    ASSERT_TRUE(lv.rt.runUntil([&] { return hp.health < 100; }, 0.2));
    EXPECT_FLOAT_EQ(hp.health, 75);
    EXPECT_FLOAT_EQ(hp.Tempohealth, 100);
    EXPECT_EQ(blood.color.a, 0);  // the overlay does not show a hit
    EXPECT_TRUE(hp.playerBleed);
    EXPECT_TRUE(hp.playerRiven);
    ASSERT_EQ(Audio::current()->playLog().size(), 1u);
    EXPECT_EQ(Audio::current()->playLog()[0].clip, "sounds/hit.wav");
    EXPECT_EQ(Audio::current()->playLog()[0].position, lv.player->transform().position());
    lv.rt.runFor(0.15);
    EXPECT_TRUE(hp.playerBleed);
    lv.rt.runFor(0.1);
    EXPECT_FALSE(hp.playerBleed);
    EXPECT_FALSE(hp.playerRiven);
    EXPECT_FLOAT_EQ(hp.health, 75);  // nothing recovered yet

    // The monster runs a recovery step on every frame in which he does not look at her.
    lv.pose(30, 180);
    lv.npc->setEnabled(true);
    frames(1);
    EXPECT_FLOAT_EQ(hp.health, 100);
}

TEST_F(Health, FaceGhostPullsBodyAndHeadThenPausesForTwoSeconds) {
    lv.pose(6, 40);
    frames(1);  // "LookAt" is looked up on each frame
    ASSERT_EQ(hp.target.get(), lv.world.findPath("Vorrelle/LookAt"));
    Transform& body = lv.player->transform();
    Transform& head = lv.world.findPath("Player/Head")->transform();
    head.setLocalEulerAngles({-20, 0, 0});
    const Transform& cam = lv.world.findPath("Player/Head/Main Camera")->transform();
    const Vec3 nearCentre = cam.position() + cam.forward() * 0.1f;
    const Quat q = lookRotation(hp.target->transform().position() - nearCentre);
    const float bodyOff = angleBetween(body.rotation(), q);
    const Quat headLocal = head.localRotation();

    hp.faceGhost();
    // One step of spherical interpolation by dt × speed = 1/3 of the way; the head, carried
    // along by the body first, then takes its own step.
    EXPECT_NEAR(angleBetween(body.rotation(), q), bodyOff * 2 / 3, 0.05f);
    const float headOff = angleBetween(body.rotation() * headLocal, q);
    EXPECT_GT(headOff, 1);
    EXPECT_NEAR(angleBetween(head.rotation(), q), headOff * 2 / 3, 0.05f);

    lv.rt.runFor(0.45);
    EXPECT_FALSE(hp.seeVorrelleFreeze);
    lv.rt.runFor(0.1);
    EXPECT_TRUE(hp.seeVorrelleFreeze);
    const Quat frozen = body.rotation();
    const size_t sequences = lv.world.runningSequenceCount();
    hp.faceGhost();
    EXPECT_EQ(body.rotation(), frozen);
    EXPECT_EQ(lv.world.runningSequenceCount(), sequences);
    lv.rt.runFor(1.9);
    EXPECT_TRUE(hp.seeVorrelleFreeze);
    lv.rt.runFor(0.1);
    EXPECT_FALSE(hp.seeVorrelleFreeze);
    hp.faceGhost();
    EXPECT_NE(body.rotation(), frozen);

    hp.deadPlayer = true;  // nothing pulls a dead player
    const Quat dead = body.rotation();
    hp.faceGhost();
    EXPECT_EQ(body.rotation(), dead);
}

TEST(HealthStart, NoStartingHealthWarnsOnceAndKeepsTheOverlayFinite) {
    std::string scene = monstertest::kLevel;
    scene.replace(scene.find("\"differentHealtNumbers\""), 0, "\"health\": 0, ");
    monstertest::Level lv(scene);
    lv.npc->setEnabled(false);
    LogCapture log;
    lv.rt.step();
    EXPECT_EQ(log.warningCount(), 1);
    EXPECT_TRUE(log.containsWarning("PlayerHealth on \"Player\": health must be above 0"));
    EXPECT_FLOAT_EQ(lv.health->health, 100);  // maxHealth
    lv.health->healthDecayRateBlood = 60;
    lv.health->HealthDecreaseBlood();
    auto& blood = *lv.world.findPath("HUD/Blood")->getComponent<Image>();
    EXPECT_NEAR(blood.color.a, 0.01f, 1e-5);
    lv.rt.runFor(0.5);
    EXPECT_EQ(log.warningCount(), 1);
    EXPECT_FALSE(lv.health->deadPlayer);
}
