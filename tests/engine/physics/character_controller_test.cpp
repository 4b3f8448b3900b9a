// The character capsule: walls, corners, steps, slopes, ground, fast moves, contact notices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

class Controller : public ::testing::Test {
  protected:
    void SetUp() override {
        box("Terrain", {0, -0.5f, 0}, {40, 1, 40});
        GameObject& p = w.createObject("Player");
        p.transform().setPosition({0, 1.02f, 0});
        cc = &p.addComponent<CharacterController>();
    }

    GameObject& box(const std::string& name, Vec3 centre, Vec3 size, Vec3 euler = Vec3(0)) {
        GameObject& o = w.createObject(name);
        o.transform().setPosition(centre);
        o.transform().setEulerAngles(euler);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
    // A slab whose top face rises along +z at `degrees`, starting at floor height at z = z0.
    void ramp(float degrees, float z0) {
        const float a = degrees * kDeg2Rad;
        const Vec3 startFromCentre =
            Vec3(0, 0.5f * std::cos(a) - 10 * std::sin(a), -0.5f * std::sin(a) - 10 * std::cos(a));
        box("Ramp", Vec3(0, 0, z0) - startFromCentre, {6, 1, 20}, {-degrees, 0, 0});
    }

    // Moves like a first-person controller: a walking velocity plus gravity, once per frame.
    void walk(Vec3 velocity, double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / rt.frameTime()));
        for (int i = 0; i < frames; ++i) {
            rt.step();
            cc->move((velocity + Vec3(0, -9.81f, 0)) * Time::deltaTime());
        }
    }
    Vec3 pos() const { return cc->transform().position(); }
    float foot() const { return pos().y - 1; }

    Runtime rt;
    World& w = rt.world();
    CharacterController* cc = nullptr;
};

TEST_F(Controller, StandsOnTheGroundAndReportsIt) {
    walk(Vec3(0), 0.5);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(foot(), cc->skinWidth, 0.005f);
    EXPECT_EQ(cc->collisionFlags(), unsigned(kCollidedBelow));
    ASSERT_EQ(cc->hits().size(), 1u);
    EXPECT_EQ(cc->hits()[0].gameObject->name(), "Terrain");
    EXPECT_NEAR(cc->velocity().y, 0, 1e-3f);
    // Rays meet the capsule where it now stands.
    const auto seen = raycast({5, 1, 0}, {-1, 0, 0});
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->collider, cc);
    EXPECT_NEAR(seen->distance, 4.5f, 1e-3f);

    // A fall: not grounded on the way down, the velocity is the real displacement rate.
    cc->transform().setPosition({0, 4, 0});
    rt.step();
    cc->move({0, -0.1f, 0});
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().y, -0.1f / rt.frameTime(), 1e-2f);
    walk(Vec3(0), 1.5);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(foot(), cc->skinWidth, 0.005f);
}

// Standing still repeats the same sweep every frame; what it meets may still change under it.
TEST_F(Controller, StandingStillFollowsGroundThatIsMovedOrReshaped) {
    GameObject& slab = box("Slab", {0, 0.25f, 0}, {2, 0.5f, 2});
    cc->transform().setPosition({0, 2, 0});
    walk(Vec3(0), 0.5);
    ASSERT_TRUE(cc->isGrounded());
    EXPECT_NEAR(foot(), 0.5f + cc->skinWidth, 0.005f);
    struct Case {
        const char* what;
        float top;  // the slab's top afterwards
        void (*change)(GameObject&);
    };
    const Case cases[] = {
        {"lowered", 0.4f, [](GameObject& o) { o.transform().setPosition({0, 0.15f, 0}); }},
        {"made thinner", 0.3f,
         [](GameObject& o) {
             auto* b = o.getComponent<BoxCollider>();
             b->size = {2, 0.3f, 2};
             b->refresh();
         }},
        {"turned", 0.3f, [](GameObject& o) { o.transform().setEulerAngles({0, 90, 0}); }},
        {"raised", 0.45f, [](GameObject& o) { o.transform().setPosition({0, 0.3f, 0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(slab);
        walk(Vec3(0), 0.5);
        EXPECT_TRUE(cc->isGrounded());
        // Pushed up out of a slab that rose into it, it stands closer than a skin.
        EXPECT_GE(foot(), c.top);
        EXPECT_LE(foot(), c.top + cc->skinWidth + 0.005f);
    }
}

TEST_F(Controller, WallsStopItAndItSlidesAlong) {
    box("House", {2.1f, 1, 0}, {0.2f, 2, 20});
    walk({3, 0, 0}, 1.0);
    EXPECT_NEAR(pos().x, 2 - 0.5f - cc->skinWidth, 0.01f);
    EXPECT_TRUE(cc->collisionFlags() & kCollidedSides);
    EXPECT_NEAR(cc->velocity().x, 0, 0.01f);

    const Vec3 before = pos();
    walk({3, 0, 3}, 1.0);  // diagonally into the wall: slides along it at the sideways speed
    EXPECT_NEAR(pos().x, before.x, 0.01f);
    EXPECT_NEAR(pos().z - before.z, 3, 0.1f);
    EXPECT_NEAR(cc->velocity().z, 3, 0.1f);
    EXPECT_TRUE(cc->isGrounded());
    ASSERT_EQ(cc->hits().size(), 2u);
    EXPECT_EQ(cc->hits()[0].gameObject->name(), "House");
    EXPECT_EQ(cc->hits()[1].gameObject->name(), "Terrain");
}

TEST_F(Controller, PressedIntoACornerItStaysPut) {
    box("WallX", {2.1f, 1, 0}, {0.2f, 2, 20});
    box("WallZ", {0, 1, 2.1f}, {20, 2, 0.2f});
    walk({4, 0, 4}, 1.0);
    const Vec3 rest = pos();
    EXPECT_NEAR(rest.x, 1.48f, 0.01f);
    EXPECT_NEAR(rest.z, 1.48f, 0.01f);
    float drift = 0;
    for (int i = 0; i < 60; ++i) {
        walk({4 + (i % 3), 0, 4 - (i % 2)}, rt.frameTime());
        drift = std::max(drift, glm::length(pos() - rest));
    }
    EXPECT_LT(drift, 1e-3f);
}

TEST_F(Controller, ClimbsStairsButNotTallerSteps) {
    for (int i = 0; i < 5; ++i) {
        const float h = 0.25f * (i + 1);
        box("Stair", {0, h / 2, 2.25f + 0.5f * i}, {3, h, 0.5f});
    }
    box("Landing", {0, 0.75f, 6.5f}, {3, 1.5f, 4});  // the sixth step, 4 deep
    walk({0, 0, 4}, 1.75);
    EXPECT_GT(foot(), 1.5f - 0.002f);  // on the landing, never in it
    EXPECT_LT(foot(), 1.5f + cc->skinWidth + 0.005f);
    EXPECT_NEAR(pos().z, 7, 0.1f);  // at full walking speed all the way
    EXPECT_TRUE(cc->isGrounded());

    // Back on the floor, a 0.5 step (over stepOffset 0.3) stops it.
    cc->transform().setPosition({10, 1.02f, 0});
    box("Ledge", {10, 0.25f, 2.25f}, {3, 0.5f, 0.5f});
    walk({0, 0, 4}, 1.0);
    EXPECT_NEAR(foot(), cc->skinWidth, 0.01f);
    EXPECT_NEAR(pos().z, 2 - 0.5f - cc->skinWidth, 0.01f);
}

TEST_F(Controller, WalksUpGentleSlopesOnly) {
    ramp(30, 2);
    walk({0, 0, 2}, 3.0);
    EXPECT_TRUE(cc->isGrounded());
    // Foot on the slope: 30 degrees rise for the distance walked on it.
    const float onRamp = pos().z - 2;
    EXPECT_GT(onRamp, 3.0f);
    EXPECT_NEAR(foot(), onRamp * std::tan(30 * kDeg2Rad), 0.35f);
}

TEST_F(Controller, SteepSlopesCannotBeClimbedAndSlideItDown) {
    ramp(60, 2);
    walk({0, 0, 2}, 2.0);
    EXPECT_LT(foot(), cc->stepOffset + 0.05f);
    EXPECT_LT(pos().z, 2.0f);

    // Put on the slope, it slides down instead of standing.
    const float z = 3.5f, y = (z - 2) * std::tan(60 * kDeg2Rad);
    cc->transform().setPosition({0, y + 1.2f, z - 0.5f});
    walk(Vec3(0), 0.3);
    EXPECT_FALSE(cc->isGrounded());
    walk(Vec3(0), 2.0);
    EXPECT_LT(pos().y, y);
    EXPECT_LT(pos().z, z - 0.5f);
}

TEST_F(Controller, NeverPassesThroughAThinWallAtLongFrames) {
    box("Wide", {0, -0.5f, 0}, {1000, 1, 1000});
    box("Thin", {3, 1, 0}, {0.05f, 3, 400});
    GameObject& slanted = box("Slanted", {-3, 1, 0}, {0.05f, 3, 400}, {0, 40, 0});
    const Vec3 across = slanted.transform().right();  // the slanted wall's normal, facing the start
    for (float speed : {10.0f, 60.0f, 400.0f}) {
        SCOPED_TRACE(speed);
        cc->transform().setPosition({0, 1.02f, 0});
        for (int i = 0; i < 10; ++i) {
            rt.step(0.1f);
            cc->move(Vec3(speed, -9.81f, 0) * Time::deltaTime());
            ASSERT_LT(pos().x, 3 - 0.025f - 0.5f);
        }
        for (int i = 0; i < 5; ++i) {  // not long enough to slide off the end of the wall
            rt.step(0.1f);
            cc->move(Vec3(-speed, -9.81f, 0) * Time::deltaTime());
            ASSERT_GT(glm::dot(pos() - slanted.transform().position(), across), 0.025f + 0.5f);
        }
    }
}

TEST_F(Controller, SimpleMoveFallsUnderGravityAndWalksLevel) {
    cc->transform().setPosition({0, 6, 0});
    rt.step();
    const float y0 = pos().y;
    int frames = 0;
    while (!cc->simpleMove({2, 50, 0}) && frames < 200) {
        rt.step();
        ++frames;
    }
    ASSERT_LT(frames, 200);
    // Fallen about 5 units: t = sqrt(2 * 5 / g) ≈ 1 s, covering 2 units sideways meanwhile.
    EXPECT_NEAR(frames * rt.frameTime(), std::sqrt(2 * (y0 - 1.02f) / 9.81f), 0.1f);
    EXPECT_NEAR(pos().x, 2 * frames * rt.frameTime(), 0.1f);
    EXPECT_NEAR(foot(), cc->skinWidth, 0.01f);
    for (int i = 0; i < 30; ++i) {
        rt.step();
        EXPECT_TRUE(cc->simpleMove({0, 0, 3}));
    }
    EXPECT_NEAR(cc->velocity().z, 3, 0.01f);
    EXPECT_NEAR(cc->velocity().y, 0, 0.01f);
}

TEST_F(Controller, ReportsTouchesToListenersAndHonoursIgnoredColliders) {
    GameObject& door = box("Door", {2.1f, 1, 0}, {0.2f, 2, 4});
    std::vector<std::string> heard;
    cc->hitListeners.push_back(
        [&](const ControllerHit& h) { heard.push_back(h.gameObject->name()); });
    walk({3, 0, 0}, 1.0);
    EXPECT_EQ(heard.back(), "Terrain");
    EXPECT_NE(std::find(heard.begin(), heard.end(), "Door"), heard.end());
    EXPECT_LT(pos().x, 1.5f);

    ignoreCollision(*door.getComponent<BoxCollider>(), *cc);
    walk({3, 0, 0}, 1.0);
    EXPECT_GT(pos().x, 3.0f);  // walked through the open door
    ignoreCollision(*door.getComponent<BoxCollider>(), *cc, false);
    walk({-3, 0, 0}, 1.0);
    EXPECT_NEAR(pos().x, 2.2f + 0.5f + cc->skinWidth, 0.01f);
}

TEST_F(Controller, IsPushedOutOfShapesThatMoveIntoIt) {
    walk(Vec3(0), 0.2);
    GameObject& crate = box("Crate", {1.2f, 0.5f, 0}, {1, 1, 1});
    rt.step(0.02f);
    crate.transform().setPosition({0.8f, 0.5f, 0});  // now 0.2 into the capsule
    rt.step(0.02f);
    cc->move(Vec3(0, -0.01f, 0));
    EXPECT_NEAR(pos().x, 0.3f - 0.5f, 0.01f);
    EXPECT_TRUE(cc->isGrounded());
}

}  // namespace
