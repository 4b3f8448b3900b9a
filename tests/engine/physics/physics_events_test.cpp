// Trigger and contact events: pairing, order, and what happens when one side leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

std::vector<std::string> gLog;

// Writes every trigger and contact message its object hears.
class Listener : public Component {
  public:
    void onTriggerEnter(Collider& o) override { note("enter", o); }
    void onTriggerStay(Collider& o) override { note("stay", o); }
    void onTriggerExit(Collider& o) override { note("exit", o); }
    void onCollisionEnter(const Collision& c) override {
        note("hit", *c.collider);
        lastEnter = c;
    }
    void onCollisionStay(const Collision& c) override { note("touch", *c.collider); }
    void onCollisionExit(const Collision& c) override { note("part", *c.collider); }
    Collision lastEnter;

  private:
    void note(const char* what, Collider& other) {
        gLog.push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
};

GameObject& boxObject(World& w, const std::string& name, Vec3 pos, Vec3 size,
                      bool trigger = false) {
    GameObject& o = w.createObject(name);
    o.transform().setPosition(pos);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    o.addComponent<Listener>();
    return o;
}

GameObject& kinematicBall(World& w, const std::string& name, Vec3 pos) {
    GameObject& o = w.createObject(name);
    o.transform().setPosition(pos);
    o.addComponent<SphereCollider>().radius = 0.25f;
    o.addComponent<Rigidbody>().isKinematic = true;
    o.addComponent<Listener>();
    return o;
}

// Steps one physics step per frame and returns what was heard in it.
std::vector<std::string> stepOnce(Runtime& rt) {
    gLog.clear();
    rt.step(Time::kFixedDeltaTime);
    return gLog;
}

using Lines = std::vector<std::string>;

class TriggerEvents : public ::testing::Test {
  protected:
    void SetUp() override { gLog.clear(); }
    Runtime rt;
    World& w = rt.world();
};

TEST_F(TriggerEvents, EnterStayExitReachBothSidesInCreationOrder) {
    boxObject(w, "ZoneA", {0, 0, 0}, {2, 2, 2}, true);
    boxObject(w, "ZoneB", {0.5f, 0, 0}, {2, 2, 2}, true);
    GameObject& ball = kinematicBall(w, "Ball", {10, 0, 0});
    EXPECT_EQ(stepOnce(rt), Lines{});

    ball.transform().setPosition({0.2f, 0, 0});
    EXPECT_EQ(stepOnce(rt), (Lines{"ZoneA enter Ball", "Ball enter ZoneA", "ZoneB enter Ball",
                                   "Ball enter ZoneB"}));
    EXPECT_EQ(stepOnce(rt),
              (Lines{"ZoneA stay Ball", "Ball stay ZoneA", "ZoneB stay Ball", "Ball stay ZoneB"}));

    // Into B only: A's exit comes before B's stay.
    ball.transform().setPosition({1.4f, 0, 0});
    EXPECT_EQ(stepOnce(rt),
              (Lines{"ZoneA exit Ball", "Ball exit ZoneA", "ZoneB stay Ball", "Ball stay ZoneB"}));
    ball.transform().setPosition({10, 0, 0});
    EXPECT_EQ(stepOnce(rt), (Lines{"ZoneB exit Ball", "Ball exit ZoneB"}));
    EXPECT_EQ(stepOnce(rt), Lines{});
}

TEST_F(TriggerEvents, ShapesThatNothingMovesDoNotFire) {
    boxObject(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    boxObject(w, "Crate", {0.5f, 0, 0}, {1, 1, 1});  // static inside a static trigger
    GameObject& plain = boxObject(w, "Wall", {5, 0, 0}, {1, 1, 1});  // static, not a trigger
    kinematicBall(w, "Ball", {5, 0, 0.3f});  // kinematic against a solid static
    (void)plain;
    EXPECT_EQ(stepOnce(rt), Lines{});
    EXPECT_EQ(stepOnce(rt), Lines{});
}

TEST_F(TriggerEvents, DeactivatedBodyEndsItsPairAndReturnsWithAFreshEnter) {
    boxObject(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& ball = kinematicBall(w, "Ball", {0, 0, 0});
    EXPECT_EQ(stepOnce(rt), (Lines{"Zone enter Ball", "Ball enter Zone"}));

    ball.setActive(false);
    // The zone hears the exit, naming the inactive ball; the ball hears nothing.
    EXPECT_EQ(stepOnce(rt), (Lines{"Zone exit Ball"}));
    EXPECT_EQ(stepOnce(rt), Lines{});

    ball.setActive(true);
    EXPECT_EQ(stepOnce(rt), (Lines{"Zone enter Ball", "Ball enter Zone"}));

    // Off and on again between two steps: the old pair ends for both, a new one begins.
    ball.setActive(false);
    ball.setActive(true);
    EXPECT_EQ(stepOnce(rt),
              (Lines{"Zone exit Ball", "Ball exit Zone", "Zone enter Ball", "Ball enter Zone"}));
}

TEST_F(TriggerEvents, DisabledColliderEndsPairButItsObjectStillHears) {
    GameObject& zone = boxObject(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    kinematicBall(w, "Ball", {0, 0, 0});
    stepOnce(rt);
    zone.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_EQ(stepOnce(rt), (Lines{"Zone exit Ball", "Ball exit Zone"}));
    EXPECT_EQ(stepOnce(rt), Lines{});
    zone.getComponent<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(stepOnce(rt), (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

TEST_F(TriggerEvents, DestroyedSideEndsSilentlyAndIsNeverCalled) {
    GameObject& zone = boxObject(w, "Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& ball = kinematicBall(w, "Ball", {0, 0, 0});
    stepOnce(rt);
    w.destroy(ball);                                     // gone at the end of this frame
    EXPECT_EQ(stepOnce(rt), (Lines{"Zone stay Ball"}));  // still here during this frame's step
    EXPECT_EQ(stepOnce(rt), Lines{});
    EXPECT_EQ(stepOnce(rt), Lines{});

    // A volume being destroyed hears nothing more; the other side stops hearing from it.
    GameObject& ball2 = kinematicBall(w, "Ball2", {10, 0, 0});
    stepOnce(rt);
    ball2.transform().setPosition({0, 0, 0});
    EXPECT_EQ(stepOnce(rt), (Lines{"Zone enter Ball2", "Ball2 enter Zone"}));
    w.destroy(zone);
    EXPECT_EQ(stepOnce(rt), (Lines{"Ball2 stay Zone"}));
    EXPECT_EQ(stepOnce(rt), Lines{});
    EXPECT_EQ(rt.world().module<Physics>()->colliderCount(), 1u);
}

TEST_F(TriggerEvents, HandlerThatDeactivatesAnotherObjectKeepsPairsBalanced) {
    // The first zone's handler switches off the second zone before its enter is delivered.
    struct Switcher : Component {
        GameObject* target = nullptr;
        void onTriggerEnter(Collider&) override { target->setActive(false); }
    };
    GameObject& first = boxObject(w, "First", {0, 0, 0}, {2, 2, 2}, true);
    GameObject& second = boxObject(w, "Second", {0, 0, 0}, {2, 2, 2}, true);
    first.addComponent<Switcher>().target = &second;
    GameObject& ball = kinematicBall(w, "Ball", {10, 0, 0});
    stepOnce(rt);
    ball.transform().setPosition({0, 0, 0});
    EXPECT_EQ(stepOnce(rt), (Lines{"First enter Ball", "Ball enter First", "Ball enter Second"}));
    // The second zone never heard an enter, so it never hears an exit; the ball does. Exits
    // come first, then enters, then stays.
    second.setActive(true);
    EXPECT_EQ(stepOnce(rt), (Lines{"Ball exit Second", "Second enter Ball", "Ball enter Second",
                                   "First stay Ball", "Ball stay First"}));
}

TEST_F(TriggerEvents, ControllerCapsuleMeetsTriggers) {
    boxObject(w, "Key", {3, 1, 0}, {0.5f, 0.5f, 0.5f}, true);
    boxObject(w, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& player = w.createObject("Player");
    player.transform().setPosition({0, 1.02f, 0});
    auto& cc = player.addComponent<CharacterController>();
    player.addComponent<Listener>();
    EXPECT_EQ(stepOnce(rt), Lines{});
    cc.move({3, -0.1f, 0});
    EXPECT_EQ(stepOnce(rt), (Lines{"Key enter Player", "Player enter Key"}));
    cc.move({-3, -0.1f, 0});
    EXPECT_EQ(stepOnce(rt), (Lines{"Key exit Player", "Player exit Key"}));
}

TEST(ContactEvents, FallingBodyTouchesGroundThenLeaves) {
    gLog.clear();
    Runtime rt;
    World& w = rt.world();
    boxObject(w, "Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& crate = boxObject(w, "Crate", {0, 1, 0}, {1, 1, 1});
    auto& body = crate.addComponent<Rigidbody>();

    rt.runFor(1.0);
    auto first = [](const std::string& line) { return std::find(gLog.begin(), gLog.end(), line); };
    ASSERT_NE(first("Crate hit Ground"), gLog.end());
    ASSERT_NE(first("Ground hit Crate"), gLog.end());
    EXPECT_LT(first("Crate hit Ground"), first("Crate touch Ground"));
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "Crate hit Ground"), 1);
    EXPECT_EQ(first("Crate part Ground"), gLog.end());

    // The enter reports the impact as the crate saw it.
    const Collision& c = crate.getComponent<Listener>()->lastEnter;
    EXPECT_EQ(c.gameObject, w.find("Ground"));
    EXPECT_EQ(c.thisCollider, crate.getComponent<BoxCollider>());
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_GT(c.contacts[0].normal.y, 0.9f);  // from the ground towards the crate
    EXPECT_LT(c.relativeVelocity.y, -2.0f);   // it was falling onto the ground
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);

    gLog.clear();
    body.setVelocity({0, 8, 0});
    rt.runFor(0.2);
    EXPECT_NE(first("Crate part Ground"), gLog.end());
    EXPECT_NE(first("Ground part Crate"), gLog.end());
}

TEST(ContactEvents, IgnoredPairNeitherCollidesNorReports) {
    gLog.clear();
    Runtime rt;
    World& w = rt.world();
    GameObject& ground = boxObject(w, "Ground", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& crate = boxObject(w, "Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.addComponent<Rigidbody>();
    rt.runFor(0.5);
    ASSERT_NE(std::find(gLog.begin(), gLog.end(), "Crate touch Ground"), gLog.end());

    Physics& physics = *w.module<Physics>();
    physics.ignoreCollision(*ground.getComponent<BoxCollider>(),
                            *crate.getComponent<BoxCollider>());
    EXPECT_TRUE(physics.isIgnoringCollision(*crate.getComponent<BoxCollider>(),
                                            *ground.getComponent<BoxCollider>()));
    gLog.clear();
    rt.step(Time::kFixedDeltaTime);
    EXPECT_EQ(gLog, (Lines{"Ground part Crate", "Crate part Ground"}));
    rt.runFor(0.3);
    EXPECT_LT(crate.transform().position().y, 0.0f);  // sinking through the ground

    // Switched back while overlapping: contact resumes and pushes the crate out.
    physics.ignoreCollision(*ground.getComponent<BoxCollider>(), *crate.getComponent<BoxCollider>(),
                            false);
    gLog.clear();
    rt.step(Time::kFixedDeltaTime);
    EXPECT_EQ(gLog, (Lines{"Ground hit Crate", "Crate hit Ground"}));
}

}  // namespace
