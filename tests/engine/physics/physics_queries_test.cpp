// Ray casts, line casts, sphere casts and overlap tests.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// Checks what rays, lines, swept spheres and overlap tests report against colliders placed in a
// fresh world. Tests build shapes through the fixture's helpers, or through a table of build
// functions, then query Physics directly, often without a step, and compare object, distance and
// normal. Walls are 0.2 thick and centred on the z axis, so a ray from the origin meets one placed
// at z at a distance of z - 0.1. The fixture's members must keep their order, since the world
// comes from the runtime and the physics module from the world.
class Queries : public ::testing::Test {
  protected:
    Runtime rt;
    World& w = rt.world();
    Physics& physics = *w.module<Physics>();

    template <class T>
    T& make(const std::string& name, Vec3 pos, int layer = 0) {
        GameObject& o = w.createObject(name);
        o.transform().setPosition(pos);
        o.setLayer(layer);
        return o.addComponent<T>();
    }
    BoxCollider& wall(const std::string& name, float z, int layer = 0, bool trigger = false) {
        auto& b = make<BoxCollider>(name, {0, 0, z}, layer);
        b.size = {4, 4, 0.2f};
        b.isTrigger = trigger;
        return b;
    }
    std::string nameOf(const std::optional<RaycastHit>& h) {
        return h ? h->gameObject->name() : "nothing";
    }
};

TEST_F(Queries, RayFindsNearestWithinLengthAndMask) {
    wall("Far", 8);
    wall("Near", 4);
    wall("Hidden", 2, Physics::kIgnoreRaycastLayer);
    wall("Ground", 6, Physics::kGroundLayer);
    const Vec3 o(0, 0, 0), fwd(0, 0, 1);

    auto h = physics.raycast(o, fwd);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->gameObject->name(), "Near");  // "Hidden" is on the layer rays skip
    EXPECT_NEAR(h->distance, 3.9f, 1e-4f);
    EXPECT_NEAR(h->point.z, 3.9f, 1e-4f);
    EXPECT_NEAR(h->normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(h->collider, w.find("Near")->getComponent<BoxCollider>());

    // Length is measured to the surface at 3.9: 3.8 falls short, while 3.95 hits although the
    // wall's centre is at 4.
    EXPECT_EQ(nameOf(physics.raycast(o, fwd, 3.8f)), "nothing");
    EXPECT_EQ(nameOf(physics.raycast(o, fwd, 3.95f)), "Near");
    EXPECT_EQ(nameOf(physics.raycast(o, fwd, 100, 1u << Physics::kGroundLayer)), "Ground");
    EXPECT_EQ(nameOf(physics.raycast(o, fwd, 100, Physics::kAllLayers)), "Hidden");
    EXPECT_EQ(nameOf(physics.raycast(o, -fwd)), "nothing");
    EXPECT_EQ(nameOf(physics.raycast(o, Vec3(0, 0, 5))),
              "Near");                           // direction need not be unit length
    EXPECT_EQ(nameOf(raycast(o, fwd)), "Near");  // the shorthand on the current world

    // Hits come back by distance, 1.9, 3.9, 5.9 and 7.9, and not in the order the walls were
    // created.
    const auto all = physics.raycastAll(o, fwd, 100, Physics::kAllLayers);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].gameObject->name(), "Hidden");
    EXPECT_EQ(all[1].gameObject->name(), "Near");
    EXPECT_EQ(all[2].gameObject->name(), "Ground");
    EXPECT_EQ(all[3].gameObject->name(), "Far");
}

TEST_F(Queries, TriggersAreSkippedUnlessTheSettingSaysOtherwise) {
    wall("Zone", 2, 0, true);
    wall("Door", 4);
    EXPECT_EQ(nameOf(physics.raycast({0, 0, 0}, {0, 0, 1})), "Door");
    EXPECT_TRUE(physics.overlapSphere({0, 0, 2}, 0.5f).empty());
    physics.setQueriesHitTriggers(true);
    EXPECT_EQ(nameOf(physics.raycast({0, 0, 0}, {0, 0, 1})), "Zone");
    EXPECT_EQ(physics.overlapSphere({0, 0, 2}, 0.5f).size(), 1u);
}

TEST_F(Queries, LinecastReportsFirstObjectFromTheStart) {
    wall("A", 2);
    wall("B", 5);
    EXPECT_EQ(nameOf(physics.linecast({0, 0, 0}, {0, 0, 10})), "A");
    EXPECT_EQ(nameOf(physics.linecast({0, 0, 10}, {0, 0, 0})), "B");
    EXPECT_EQ(nameOf(physics.linecast({0, 0, 3}, {0, 0, 4.5f})), "nothing");  // ends short of B
    // A line of zero length has no direction, and counts as a miss.
    EXPECT_EQ(nameOf(physics.linecast({0, 0, 0}, {0, 0, 0})), "nothing");
    // A cast that starts inside a shape does not report that shape.
    auto& body = make<CapsuleCollider>("Self", {0, 0, 0});
    (void)body;
    EXPECT_EQ(nameOf(physics.linecast({0, 0, 0}, {0, 0, 10})), "A");
}

// One row of the shape table. The build function receives an object already placed at (0, 0, 5)
// and adds the collider; origin, direction and the expected normal are in world space.
struct ShapeCase {
    const char* what;
    std::function<void(GameObject&)> build;
    Vec3 origin, direction;
    float distance;
    Vec3 normal;
};

TEST_F(Queries, RaysMeetEachShapeWithItsPlacementAndScale) {
    const float c30 = std::cos(30 * kDeg2Rad);
    const ShapeCase cases[] = {
        {"box turned 30 degrees",
         [](GameObject& o) {
             // The face is 1 from the centre along its normal, and that normal is 30 degrees off
             // the ray. The ray therefore meets it 1 / cos 30 ≈ 1.155 before the centre, at about
             // 3.845.
             o.transform().setEulerAngles({0, 30, 0});
             o.addComponent<BoxCollider>().size = {2, 2, 2};
         },
         {0, 0, 0},
         {0, 0, 1},
         5 - 1 / c30,
         {-0.5f, 0, -c30}},
        {"box stretched by its object",
         [](GameObject& o) {
             // A default box is 1 wide, so the scale makes its half-width 1 and the ray from x =
             // -5 travels 4.
             o.transform().setLocalScale({2, 1, 1});
             o.addComponent<BoxCollider>();
         },
         {-5, 0, 5},
         {1, 0, 0},
         4,
         {-1, 0, 0}},
        {"box off centre",
         [](GameObject& o) {
             o.addComponent<BoxCollider>().center = {0, 0, 1};
         },
         {0, 0, 0},
         {0, 0, 1},
         5.5f,
         {0, 0, -1}},
        {"scaled sphere",
         [](GameObject& o) {
             o.transform().setLocalScale({2, 2, 2});
             o.addComponent<SphereCollider>().radius = 1;
         },
         {0, 0, 0},
         {0, 0, 1},
         3,
         {0, 0, -1}},
        {"capsule from above",
         [](GameObject& o) { o.addComponent<CapsuleCollider>(); },
         {0, 5, 5},
         {0, -1, 0},
         4,
         {0, 1, 0}},
        {"capsule from the side",
         [](GameObject& o) { o.addComponent<CapsuleCollider>(); },
         {0, 0.2f, 0},
         {0, 0, 1},
         4.5f,
         {0, 0, -1}},
        {"capsule lying on its side",
         [](GameObject& o) {
             // The turn lays the capsule's axis along x. Its straight part spans x = -0.5 to 0.5,
             // so a ray at 0.4 meets the side at height 0.5.
             o.transform().setEulerAngles({0, 0, 90});
             o.addComponent<CapsuleCollider>();
         },
         {0.4f, 5, 5},
         {0, -1, 0},
         4.5f,
         {0, 1, 0}},
        {"capsule end cap",
         [](GameObject& o) {
             // At x = 0.8 the ray is 0.3 beyond the cap's centre at 0.5, so it meets the cap at
             // height sqrt(0.25 - 0.09) = 0.4 after 4.6 units. The normal is (0.3, 0.4) / 0.5 =
             // (0.6, 0.8).
             o.transform().setEulerAngles({0, 0, 90});
             o.addComponent<CapsuleCollider>();
         },
         {0.8f, 5, 5},
         {0, -1, 0},
         4.6f,
         {0.6f, 0.8f, 0}},
        {"mesh from above",
         [](GameObject& o) {
             auto& m = o.addComponent<MeshCollider>();
             m.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
             // In mesh space the ray comes down at x = 1, z = 1, exactly on the diagonal both
             // triangles share, so it must not slip between them. The cross product of each
             // triangle's edges points down, yet the expected normal is up: it faces the ray,
             // whatever the winding.
             m.indices = {0, 1, 2, 0, 2, 3};
         },
         {1, 3, 6},
         {0, -1, 0},
         3,
         {0, 1, 0}},
        {"mesh from below, flat triangle list",
         [](GameObject& o) {
             // Without indices, each three vertices in a row form one triangle.
             o.addComponent<MeshCollider>().vertices = {{-5, 0, -5}, {5, 0, 5}, {5, 0, -5}};
         },
         {2, -2, 4},
         {0, 1, 0},
         2,
         {0, -1, 0}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = w.createObject("Shape");
        o.transform().setPosition({0, 0, 5});
        c.build(o);
        const auto h = physics.raycast(c.origin, c.direction, 50);
        ASSERT_TRUE(h);
        EXPECT_NEAR(h->distance, c.distance, 1e-3f);
        EXPECT_NEAR(h->normal.x, c.normal.x, 1e-3f);
        EXPECT_NEAR(h->normal.y, c.normal.y, 1e-3f);
        EXPECT_NEAR(h->normal.z, c.normal.z, 1e-3f);
        w.destroy(o);
        // A destroyed object stays until the end of the frame. Without this step the old shape
        // would still be at (0, 0, 5) when the next case casts its ray.
        rt.step(0.02f);
    }
}

TEST_F(Queries, PlacementChangesReachQueriesAtTheStepOrOnSync) {
    auto& b = wall("Door", 4);
    rt.step(0.02f);
    b.transform().setPosition({0, 0, 6});
    EXPECT_NEAR(physics.raycast({0, 0, 0}, {0, 0, 1})->distance, 3.9f, 1e-4f);
    physics.syncTransforms();
    EXPECT_NEAR(physics.raycast({0, 0, 0}, {0, 0, 1})->distance, 5.9f, 1e-4f);
    b.transform().setPosition({0, 0, 3});
    rt.step(0.02f);
    EXPECT_NEAR(physics.raycast({0, 0, 0}, {0, 0, 1})->distance, 2.9f, 1e-4f);
    b.setEnabled(false);
    // Disabling takes effect at once, with neither a step nor a sync, unlike a move.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(Queries, OverlapAndSphereCast) {
    make<BoxCollider>("Box", {2, 0, 0});
    make<SphereCollider>("Ball", {0, 0, 2});
    make<CapsuleCollider>("Pill", {-2, 0, 0});
    auto& floor = make<MeshCollider>("Floor", {0, -1, 0});
    floor.vertices = {{-9, 0, -9}, {9, 0, -9}, {9, 0, 9}, {-9, 0, 9}};
    floor.indices = {0, 1, 2, 0, 2, 3};

    auto names = [](const std::vector<Collider*>& cs) {
        std::string s;
        for (Collider* c : cs) s += c->gameObject().name() + " ";
        return s;
    };
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 0.4f)), "");
    // Box, Ball and Pill begin 1.5 from the origin and the floor lies 1 below it, so 0.4 reaches
    // none and 1.6 reaches all four.
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 1.6f)), "Box Ball Pill Floor ");
    EXPECT_EQ(names(physics.overlapSphere({1.2f, 0.2f, 0}, 0.35f)), "Box ");
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 1.6f, 1u << 3)), "");

    // The distance is how far the sphere's centre travels: the box's face is at z = -0.5, so the
    // centre stops at -1, 4 units from its start. A limit of 3.9 therefore finds nothing.
    const auto h = physics.sphereCast({2, 0, -5}, 0.5f, {0, 0, 1}, 10);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->gameObject->name(), "Box");
    EXPECT_NEAR(h->distance, 4.0f, 0.01f);
    EXPECT_NEAR(h->normal.z, -1.0f, 0.01f);
    EXPECT_FALSE(physics.sphereCast({2, 0, -5}, 0.5f, {0, 0, 1}, 3.9f));
    // Shapes the sphere starts in do not count: from inside the box it finds nothing ahead.
    EXPECT_FALSE(physics.sphereCast({2, 0, 0}, 0.2f, {0, 0, 1}, 10));
}

}  // namespace
