// Simulated and kinematic bodies, and physics set up from scene files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// Runs a whole Runtime without mocks: each test builds objects in code or from a scene file,
// advances time with runFor or step, then reads transforms, velocities, queries or captured
// warnings. Expected positions come from simple mechanics, so the tolerances cover stepping error
// and settling. The ground made here has its top face at y = 0 (centre -0.5, height 1), so a
// resting shape's centre sits at its own half height. The scene tests write JSON into a temporary
// folder and load it through the same Runtime.
GameObject& groundBox(World& w) {
    GameObject& g = w.createObject("Ground");
    g.transform().setPosition({0, -0.5f, 0});
    g.addComponent<BoxCollider>().size = {20, 1, 20};
    return g;
}

TEST(Bodies, FallsLandsAndRestsOnTheGround) {
    Runtime rt;
    World& w = rt.world();
    groundBox(w);
    GameObject& ball = w.createObject("Ball");
    ball.transform().setPosition({0, 5, 0});
    ball.addComponent<SphereCollider>().radius = 0.5f;
    auto& body = ball.addComponent<Rigidbody>();

    // Half a second is short enough to stay airborne: the ball drops about 1.23 units, to y =
    // 3.77, and would need nearly a second to cover the 4.5 units down to contact.
    rt.runFor(0.5);
    // Free fall: 0.5 g t² within a step's worth of error.
    EXPECT_NEAR(ball.transform().position().y, 5 - 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(body.velocity().y, -9.81f * 0.5f, 0.25f);
    rt.runFor(2.0);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body.velocity().y, 0, 0.05f);
    EXPECT_TRUE(body.isSimulated());
}

// Each ball resting on the ground holds a contact; there are more of them than the contact
// pool keeps ready, and those past it must land all the same.
TEST(Bodies, MoreBodiesInContactThanThePoolHoldsAllLand) {
    Runtime rt;
    World& w = rt.world();
    // The grid runs from -15 to -15 + 1.5 * 19 = 13.5, past the 10 units the default ground
    // reaches from its centre, so the outer balls would miss it without this widening.
    groundBox(w).getComponent<BoxCollider>()->size = {40, 1, 40};
    std::vector<GameObject*> balls;
    for (int i = 0; i < 20; ++i)
        for (int k = 0; k < 20; ++k) {
            GameObject& ball = w.createObject("Ball");
            // A spacing of 1.5 against a diameter of 1 keeps the balls from touching each other,
            // so the contacts are those with the ground, one for each of the 400 balls.
            ball.transform().setPosition({-15.0f + 1.5f * i, 1.0f, -15.0f + 1.5f * k});
            ball.addComponent<SphereCollider>().radius = 0.5f;
            ball.addComponent<Rigidbody>();
            balls.push_back(&ball);
        }
    rt.runFor(2.0);
    // ASSERT stops at the first ball out of place instead of printing hundreds of failures.
    for (GameObject* b : balls) ASSERT_NEAR(b->transform().position().y, 0.5f, 0.02f);
}

TEST(Bodies, SettingsAndVelocityTakeEffect) {
    Runtime rt;
    World& w = rt.world();
    Physics& physics = *w.module<Physics>();
    GameObject& crate = w.createObject("Crate");
    crate.addComponent<BoxCollider>();
    auto& body = crate.addComponent<Rigidbody>();
    // There is no ground in this test, so the height check below holds only if gravity is really
    // off.
    body.useGravity = false;
    body.setVelocity({2, 0, 0});  // before the body exists: kept until it does
    rt.runFor(1.0);
    EXPECT_NEAR(crate.transform().position().x, 2, 0.05f);
    EXPECT_NEAR(crate.transform().position().y, 0, 1e-3f);

    // Spinning stops when rotation is frozen; gravity comes back, and follows the world's.
    body.setAngularVelocity({0, 90, 0});
    // Half a second at 90 a second would turn the crate by 45; the bound of 30 leaves slack while
    // still ruling out a body that hardly spins.
    rt.runFor(0.5);
    EXPECT_GT(angleBetween(crate.transform().rotation(), kIdentityQuat), 30.0f);
    body.freezeRotation = true;
    body.useGravity = true;
    physics.setGravity({0, 0, -5});
    // One step passes before the rotation is sampled, so that held is taken with the freeze
    // already in force and any later turn counts as a failure.
    rt.step(0.02f);
    const Quat held = crate.transform().rotation();
    rt.runFor(1.0);
    EXPECT_LT(angleBetween(crate.transform().rotation(), held), 0.01f);
    // About one second at 5 units per second squared gives roughly -5. This pull is along z, which
    // leaves the x velocity of 2 alone for the check below.
    EXPECT_LT(body.velocity().z, -4.5f);

    // Moved by code, it carries on from there.
    crate.transform().setPosition({10, 0, 0});
    rt.step(0.02f);
    // The velocity of 2 survives the move and adds 0.04 in one step. The tolerance of 0.01 is
    // smaller than that, so a crate stopped by the move would fail.
    EXPECT_NEAR(crate.transform().position().x, 10 + 2 * 0.02f, 0.01f);
}

TEST(Bodies, KinematicBodyFollowsItsTransformAndPushesOthers) {
    Runtime rt;
    World& w = rt.world();
    groundBox(w);
    GameObject& pusher = w.createObject("Pusher");
    pusher.transform().setPosition({-3, 0.5f, 0});
    pusher.addComponent<BoxCollider>();
    auto& kin = pusher.addComponent<Rigidbody>();
    kin.isKinematic = true;
    GameObject& crate = w.createObject("Crate");
    crate.transform().setPosition({0, 0.5f, 0});
    crate.addComponent<BoxCollider>();
    crate.addComponent<Rigidbody>();
    rt.runFor(0.5);
    // 75 moves of 0.04 carry the pusher from x = -3 to 0. The boxes meet when their centres are 1
    // apart, with the pusher at -1 after 50 frames, so the last 25 frames do the pushing.
    for (int i = 0; i < 75; ++i) {  // 2 units a second, one physics step per frame
        pusher.transform().translate({0.04f, 0, 0});
        rt.step(0.02f);
    }
    EXPECT_NEAR(pusher.transform().position().x, 0, 1e-4f);  // not moved by the simulation
    // No velocity was ever set on this body; the value comes from its transform's motion, 0.04 per
    // 0.02 s step.
    EXPECT_NEAR(kin.velocity().x, 2, 0.01f);
    EXPECT_GT(crate.transform().position().x, 0.9f);  // shoved along in front of it
    EXPECT_LT(crate.transform().position().x, 1.2f);

    // Switching to simulated lets it fall under gravity like any body.
    pusher.transform().setPosition({-5, 3, 0});
    kin.isKinematic = false;
    // The drop from y = 3 to 0.5 takes about 0.7 s, which leaves the rest of the time for
    // settling.
    rt.runFor(1.5);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 0.05f);
}

TEST(Bodies, CollidersRideOnTheNearestBody) {
    Runtime rt;
    World& w = rt.world();
    groundBox(w);
    GameObject& ghost = w.createObject("Ghost");
    ghost.transform().setPosition({0, 3, 0});
    auto& hull = ghost.addComponent<CapsuleCollider>();
    auto& body = ghost.addComponent<Rigidbody>();
    GameObject& hand = w.createObject("Hand", &ghost);
    hand.transform().setLocalPosition({0.8f, 0, 0});
    auto& grip = hand.addComponent<SphereCollider>();
    grip.radius = 0.2f;
    grip.isTrigger = true;
    rt.runFor(2.0);
    // The body lands on its capsule; the hand neither holds it up nor stops its fall.
    EXPECT_NEAR(ghost.transform().position().y, 1, 0.03f);
    EXPECT_EQ(hull.attachedRigidbody(), &body);
    EXPECT_EQ(grip.attachedRigidbody(), &body);
    rt.step(0.02f);
    // Queries pass over triggers by default, so without this the overlap could not return the
    // hand's sphere.
    w.module<Physics>()->setQueriesHitTriggers(true);
    const auto h = w.module<Physics>()->overlapSphere({0.8f, 1, 0}, 0.05f);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0], &grip);  // the trigger went down with its body

    // Without its Rigidbody the capsule stays where it is, as a static shape.
    body.setEnabled(false);
    // The link is gone as soon as the body is disabled, with no step in between.
    EXPECT_EQ(hull.attachedRigidbody(), nullptr);
    ghost.transform().setPosition({0, 4, 0});
    // A body still simulated would fall more than a unit in this time, far outside the tolerance
    // below.
    rt.runFor(0.5);
    EXPECT_NEAR(ghost.transform().position().y, 4, 1e-4f);
}

// Gives each test its own asset folder with a scenes subfolder. The Runtime is a local of the test
// body, so it is destroyed before TearDown deletes the files, and TearDown also runs when an
// ASSERT ends the body early.
class SceneFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the path, which keeps the tests of this fixture out of each
        // other's folders.
        dir =
            std::filesystem::temp_directory_path() /
            ("physics_scenes_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "scenes");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const std::string& name, const std::string& text) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before loadScene reads it. Writing the same name again replaces the file.
        std::ofstream(dir / "scenes" / (name + ".json")) << text;
    }
    RuntimeOptions options() {
        RuntimeOptions o;
        o.assetRoots = {dir.string()};
        return o;
    }
    std::filesystem::path dir;
};

TEST_F(SceneFiles, ComponentsAndSettingsComeFromTheScene) {
    write("Level", R"({
      "settings": {"physics": {"gravity": [0, -4, 0], "queriesHitTriggers": true, "bounce": 2, "wind": 1}},
      "objects": [
        {"name": "Floor", "layer": 8, "position": [0, 0, 0], "components": [
          {"type": "MeshCollider", "vertices": [[-9, 0, -9], [9, 0, -9], [9, 0, 9], [-9, 0, 9]],
           "indices": [0, 1, 2, 0, 2, 3]}]},
        {"name": "Zone", "position": [5, 1, 0], "components": [
          {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [2, 2, 2]}]},
        {"name": "Ball", "position": [0, 3, 0], "components": [
          {"type": "SphereCollider", "radius": 0.25},
          {"type": "Rigidbody", "mass": 2, "drag": 0, "freezeRotation": true}]},
        {"name": "Post", "position": [-3, 1, 0], "components": [
          {"type": "CapsuleCollider", "radius": 0.3, "height": 2}]},
        {"name": "Player", "position": [3, 1.1, 0], "components": [
          {"type": "CharacterController", "radius": 0.4, "height": 1.8, "slopeLimit": 40,
           "stepOffset": 0.25, "skinWidth": 0.03, "center": [0, 0, 0]}]}
      ]})");
    // The capture starts before the Runtime exists, so warnings from loading are caught.
    LogCapture log;
    Runtime rt(options());
    ASSERT_TRUE(rt.loadScene("Level"));
    // Unknown settings are named together in one warning, and the load still succeeds.
    EXPECT_TRUE(log.containsWarning("unknown key(s) \"bounce\", \"wind\""));
    Physics& physics = *rt.world().module<Physics>();
    EXPECT_EQ(physics.gravity(), Vec3(0, -4, 0));
    EXPECT_TRUE(physics.queriesHitTriggers());
    // Floor, Zone, Ball, Post and Player count one each: the CharacterController is a collider
    // too.
    EXPECT_EQ(physics.colliderCount(), 5u);

    // Gravity of 4: after a second the ball has fallen 2 units.
    rt.runFor(1.0);
    EXPECT_NEAR(rt.world().find("Ball")->transform().position().y, 1, 0.1f);
    // The mask admits one layer only, so hitting Floor shows that the scene's "layer" was applied.
    // The ray at x = 1, z = 1 also passes clear of the ball.
    auto ground = physics.raycast({1, 5, 1}, {0, -1, 0}, 10, 1u << Physics::kGroundLayer);
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->gameObject->name(), "Floor");
    EXPECT_EQ(physics.raycast({5, 5, 0}, {0, -1, 0})->gameObject->name(), "Zone");  // triggers hit
    // The box centre is at 1 + 0.5 = 1.5 and its top at 2.5, so a ray from y = 5 travels 2.5; with
    // the offset ignored it would be 3.
    EXPECT_NEAR(physics.raycast({5, 5, 0}, {0, -1, 0})->distance, 2.5f,
                1e-3f);  // its centre is offset
    auto* cc = rt.world().find("Player")->getComponent<CharacterController>();
    EXPECT_FLOAT_EQ(cc->skinWidth, 0.03f);
    cc->move({0, -1, 0});
    EXPECT_TRUE(cc->isGrounded());
    // The controller stops with half its height, 0.9, plus the skin width above the floor, so only
    // about 0.17 of the requested 1 is travelled.
    EXPECT_NEAR(cc->transform().position().y, 0.9f + 0.03f, 0.005f);

    // A scene without physics settings is back to the defaults.
    write("Empty", R"({"objects": []})");
    // The same Physics reference is read after this second load, so the checks show that the old
    // scene's settings and colliders were cleared from a module that lives on.
    ASSERT_TRUE(rt.loadScene("Empty"));
    EXPECT_EQ(physics.gravity(), Physics::kDefaultGravity);
    EXPECT_FALSE(physics.queriesHitTriggers());
    EXPECT_EQ(physics.colliderCount(), 0u);
}

TEST_F(SceneFiles, BadSettingsAndMeshesAreReported) {
    write("Broken", R"({
      "settings": {"physics": {"gravity": [0, "down", 0], "queriesHitTriggers": 1}},
      "objects": [
        {"name": "Odd", "components": [{"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0]]}]},
        {"name": "Stray", "components": [
          {"type": "MeshCollider", "vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "indices": [0, 1, 3]}]}
      ]})");
    LogCapture log;
    Runtime rt(options());
    // Bad values do not fail the load: each is reported and skipped. Odd has two vertices and no
    // indices, so no whole triangle; Stray uses index 3 where only 0 to 2 exist.
    ASSERT_TRUE(rt.loadScene("Broken"));
    Physics& physics = *rt.world().module<Physics>();
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_TRUE(log.containsWarning("\"gravity\" must be [x, y, z] numbers"));
    EXPECT_TRUE(log.containsWarning("\"queriesHitTriggers\" must be true or false"));
    EXPECT_TRUE(log.containsWarning(
        "MeshCollider on Odd left out of the physics world: without indices the vertex "
        "count must be a multiple of 3, got 2"));
    EXPECT_TRUE(log.containsWarning(
        "MeshCollider on Stray left out of the physics world: index 3 is outside the 3 "
        "vertices"));
    // One bad element rejects the whole vector, so gravity keeps its default rather than taking
    // the two valid zeros.
    EXPECT_EQ(physics.gravity(), Physics::kDefaultGravity);
    rt.runFor(0.1);  // and the world runs on
}

}  // namespace
