#include <gtest/gtest.h>

#include "engine/Engine.h"

using namespace engine;

namespace {
// The tolerance holds for each axis on its own, not for the distance between the points.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Euler, AppliesZThenXThenY) {
    // 90 about z takes x to y; then 90 about x takes y to z; then 90 about y takes z to x.
    const Quat q = quatFromEuler({90, 90, 90});
    // The order matters: turning about x, then y, then z would carry this vector to -z instead.
    expectNear(q * Vec3(1, 0, 0), Vec3(1, 0, 0));
    // Pure yaw: forward turns to the right for positive angles.
    expectNear(quatFromEuler({0, 90, 0}) * Vec3(0, 0, 1), Vec3(1, 0, 0));
    // Positive pitch looks down.
    expectNear(quatFromEuler({90, 0, 0}) * Vec3(0, 0, 1), Vec3(0, -1, 0));
}

TEST(Euler, RoundTripsThroughQuaternions) {
    const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 181}, {45, 0, 0}, {0, 0, 0}, {80, 200, 10}};
    for (const Vec3& e : cases) {
        const Vec3 back = eulerFromQuat(quatFromEuler(e));
        // Compares rotations, not angles, since the way back may choose another triple for the
        // same rotation. The angles returned must still lie from 0 up to but not including 360.
        EXPECT_LT(angleBetween(quatFromEuler(back), quatFromEuler(e)), 0.01f) << e.x << " " << e.y << " " << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Looking straight down keeps the yaw.
    const Vec3 down = eulerFromQuat(quatFromEuler({90, 30, 0}));
    // At a pitch of 90 yaw and roll turn about the same line, so the split between them is a
    // matter of choice. Here the whole turn must come back as yaw.
    EXPECT_NEAR(down.x, 90, 0.05);
    EXPECT_NEAR(down.y, 30, 0.05);
}

TEST(Rotations, LookRotationSlerpAndRotateTowards) {
    expectNear(lookRotation({1, 0, 0}) * Vec3(0, 0, 1), Vec3(1, 0, 0));
    expectNear(lookRotation({0, 1, 0}) * Vec3(0, 0, 1), Vec3(0, 1, 0));  // straight up still works
    const Quat a = kIdentityQuat, b = quatFromEuler({0, 90, 0});
    EXPECT_NEAR(angleBetween(a, slerp(a, b, 0.5f)), 45, 0.01);
    EXPECT_NEAR(angleBetween(a, rotateTowards(a, b, 30)), 30, 0.01);
    // A limit of 500 exceeds the 90 degrees between the two, so the result stops at the target and
    // does not overshoot.
    EXPECT_NEAR(angleBetween(b, rotateTowards(a, b, 500)), 0, 0.01);
}

TEST(Transform, LocalAndWorldPlacementRoundTrip) {
    World w;
    GameObject& parent = w.createObject("Parent");
    GameObject& child = w.createObject("Child", &parent);
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    // The parent's scale makes (0, 0, 1) into (0, 0, 2), its yaw turns that to (2, 0, 0), and its
    // position adds 10.
    expectNear(child.transform().position(), Vec3(12, 0, 0));
    child.transform().setPosition({10, 4, 0});
    // The way back: (10, 4, 0) less the parent's position is (0, 4, 0), the yaw leaves it alone,
    // and halving gives 2.
    expectNear(child.transform().localPosition(), Vec3(0, 2, 0));
    child.transform().setEulerAngles({0, 180, 0});
    expectNear(child.transform().localEulerAngles(), Vec3(0, 90, 0), 0.01f);
    expectNear(child.transform().inverseTransformPoint(child.transform().transformPoint({1, 2, 3})), Vec3(1, 2, 3));
    // Reparenting keeps the world placement by default.
    const Vec3 before = child.transform().position();
    child.setParent(nullptr);
    expectNear(child.transform().position(), before);
    // The child's own scale was 1, so it must take over the parent's 2 to keep its size.
    expectNear(child.transform().lossyScale(), Vec3(2, 2, 2));
}

TEST(Transform, RotateInOwnAndWorldAxes) {
    World w;
    GameObject& o = w.createObject();
    o.transform().setEulerAngles({0, 90, 0});
    o.transform().rotate({30, 0, 0}, Space::Self);  // pitch about its own right axis (world -z)
    expectNear(o.transform().eulerAngles(), Vec3(30, 90, 0), 0.01f);
    // A turn about the world's up keeps the pitch; about its own (tilted) up it would not.
    o.transform().rotate({0, 45, 0}, Space::World);
    expectNear(o.transform().eulerAngles(), Vec3(30, 135, 0), 0.01f);
    o.transform().setEulerAngles({0, 0, 0});
    o.transform().rotate(Vec3(0, 1, 0), 45, Space::World);
    expectNear(o.transform().eulerAngles(), Vec3(0, 45, 0), 0.01f);
    expectNear(o.transform().forward(), glm::normalize(Vec3(1, 0, 1)));
    const auto v = o.transform().worldVersion();
    o.transform().translate({0, 0, 1});
    EXPECT_GT(o.transform().worldVersion(), v);
}

// World placements are kept between reads: every change above an object must reach it.
TEST(Transform, KeptWorldPlacementsFollowEveryAncestor) {
    World w;
    GameObject& root = w.createObject("Root");
    GameObject& mid = w.createObject("Mid", &root);
    GameObject& leaf = w.createObject("Leaf", &mid);
    GameObject& other = w.createObject("Other");
    mid.transform().setLocalPosition({1, 0, 0});
    leaf.transform().setLocalPosition({0, 1, 0});
    auto expectLeafAt = [&](const Vec3& p) {
        expectNear(leaf.transform().position(), p);
        expectNear(Vec3(leaf.transform().localToWorldMatrix() * Vec4(0, 0, 0, 1)), p);
    };
    expectLeafAt({1, 1, 0});
    auto v = leaf.transform().worldVersion();
    root.transform().setLocalPosition({0, 0, 5});
    EXPECT_GT(leaf.transform().worldVersion(), v);
    expectLeafAt({1, 1, 5});
    root.transform().setLocalRotation(angleAxis(90, Vec3(0, 1, 0)));
    expectLeafAt({0, 1, 4});
    root.transform().setLocalScale({2, 2, 2});
    expectLeafAt({0, 2, 3});
    expectNear(leaf.transform().lossyScale(), Vec3(2));
    // Moved under another parent: placed by that one from then on, and by its changes.
    other.transform().setLocalPosition({10, 0, 0});
    mid.setParent(&other, false);
    expectLeafAt({11, 1, 0});
    v = leaf.transform().worldVersion();
    other.transform().translate({0, 3, 0});
    EXPECT_GT(leaf.transform().worldVersion(), v);
    expectLeafAt({11, 4, 0});
    root.transform().setLocalPosition({0, 0, 0});  // no longer above it
    expectLeafAt({11, 4, 0});
}

TEST(Random, RangesAndSeeding) {
    Random::seed(42);
    const float first = Random::value();
    Random::seed(42);
    EXPECT_EQ(first, Random::value());
    bool sawLow = false;
    for (int i = 0; i < 20000; ++i) {
        // Whole numbers leave out the upper bound, giving 0, 1 or 2, while the float range below
        // may return its upper bound.
        const int n = Random::range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        const float f = Random::range(0.1f, 0.2f);
        ASSERT_GE(f, 0.1f);
        ASSERT_LE(f, 0.2f);
        sawLow = sawLow || n == 0;
        ASSERT_NEAR(magnitude(Random::onUnitSphere()), 1.0f, 1e-4f);
    }
    EXPECT_TRUE(sawLow);
    // With equal bounds the range holds no whole number, and the lower bound is returned.
    EXPECT_EQ(Random::range(5, 5), 5);
    EXPECT_EQ(Random::range(7.0f, 7.0f), 7.0f);
}
