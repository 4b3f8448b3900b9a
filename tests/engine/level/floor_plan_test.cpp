// Floor plans: merging cells into boxes, colliders where the plan has walls and floors, a
// walking capsule held by walls and carried by stairs, and messages for broken plans.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestAssets.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/level/FloorPlan.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;
using nlohmann::json;

namespace {

json symbols() {
    return json::parse(R"({
      "#": { "kind": "wall", "wall": "stone" },
      "%": { "kind": "wall", "wall": "brick" },
      ".": { "kind": "floor", "floor": "concrete", "ceiling": "plaster", "name": "Terrain" },
      ",": { "kind": "floor", "floor": "wood", "ceiling": "plaster", "name": "House" },
      "D": { "kind": "doorway", "floor": "concrete", "wall": "stone", "name": "Terrain",
             "doorWidth": 0.8, "doorHeight": 2.1 },
      "W": { "kind": "doorway", "floor": "concrete", "wall": "stone", "name": "Terrain",
             "doorWidth": 1.2, "doorHeight": 2.3 },
      "^": { "kind": "stairs", "ascend": "north", "floor": "concrete", "name": "Trappa" },
      "o": { "kind": "open", "ceiling": "plaster" } })");
}

json plan(const std::vector<json>& storeys) {
    json p = {{"cellSize", 1},
              {"floorTag", "Terrain"},
              {"materials",
               {{"stone", {{"color", "#808080"}, {"tile", 2}}},
                {"brick", {{"color", "#804040"}}},
                {"concrete", {{"color", "#606060"}}},
                {"wood", {{"color", "#705030"}}},
                {"plaster", {{"color", "#a0a0a0"}}}}},
              {"symbols", symbols()},
              {"storeys", storeys}};
    return p;
}

json storey(const std::string& name, float baseY, const std::vector<std::string>& rows,
            float height = 2.8f) {
    return {{"name", name}, {"baseY", baseY}, {"height", height}, {"rows", rows}};
}

std::string scene(const json& p) {
    json s = {
        {"objects",
         json::array({{{"name", "Level"},
                       {"components", json::array({{{"type", "FloorPlan"}, {"plan", p}}})}}})}};
    return s.dump();
}

struct Level {
    testsupport::TempAssets assets{"floorplan"};
    Runtime rt{assets.options()};
    World& w = rt.world();
    FloorPlan* fp = nullptr;

    explicit Level(const json& p) {
        assets.file("scenes/Plan.json", scene(p));
        if (rt.loadScene("Plan")) fp = w.findPath("Level")->getComponent<FloorPlan>();
        rt.step();
    }
    std::vector<GameObject*> parts(const std::string& storeyName) const {
        std::vector<GameObject*> out;
        for (GameObject* o : w.findPath("Level/" + storeyName)->children()) out.push_back(o);
        return out;
    }
    int count(const std::string& storeyName, const std::string& name) const {
        int n = 0;
        for (GameObject* o : parts(storeyName)) n += o->name() == name;
        return n;
    }
};

std::string planError(const json& p) {
    FloorPlanData d;
    std::string error;
    EXPECT_FALSE(FloorPlanData::parse(p, d, error));
    return error;
}

}  // namespace

TEST(FloorPlan, MergesRunsOfCellsIntoFewBoxes) {
    struct Case {
        std::vector<std::string> rows;
        int walls, floors, ceilings;
    } cases[] = {
        // A walled room: four wall strips, one floor, one ceiling.
        {{"##########", "#........#", "#........#", "#........#", "##########"}, 4, 1, 1},
        // Two materials of floor and of wall do not merge with each other.
        {{"####%%%%", "#...,,,#", "#...,,,#", "########"}, 5, 2, 1},
        // A pillar in the middle splits the floor around it.
        {{"#####", "#...#", "#.#.#", "#...#", "#####"}, 5, 4, 4},
        // A doorway two cells wide: one lintel and two jambs; its floor joins the rooms' floor.
        {{"######", "#....#", "##WW##", "#....#", "######"}, 6 + 3, 4, 2},
    };
    for (const Case& c : cases) {
        Level level(plan({storey("Ground", 0, c.rows)}));
        ASSERT_NE(level.fp, nullptr);
        EXPECT_EQ(level.count("Ground", "Wall"), c.walls) << c.rows[1];
        EXPECT_EQ(level.count("Ground", "Terrain") + level.count("Ground", "House"), c.floors)
            << c.rows[1];
        EXPECT_EQ(level.count("Ground", "Ceiling"), c.ceilings) << c.rows[1];
        EXPECT_EQ(level.fp->colliderCount(), c.walls + c.floors + c.ceilings);
        EXPECT_EQ(level.fp->rendererCount(), c.walls + c.floors + c.ceilings);
    }

    // Both cells of the wide doorway are passed through the middle of its one opening.
    {
        Level wide(plan({storey("Ground", 0, cases[3].rows)}));
        const FloorPlanData& d = wide.fp->plan;
        for (int c : {2, 3}) {
            const Vec3 mid = d.passageCentre(0, 2, c);
            EXPECT_NEAR(mid.x, 3.0f, 1e-5f);
            EXPECT_NEAR(mid.z, -2.5f, 1e-5f);
        }
        EXPECT_EQ(d.passageCentre(0, 1, 1), d.cellCentre(0, 1, 1));
    }

    // A merged wall carries its texture on in plan space: 10 units at a tile of 2 is 5 repeats.
    Level level(plan({storey("Ground", 0, cases[0].rows)}));
    GameObject* wall = level.parts("Ground")[2];
    ASSERT_EQ(wall->name(), "Wall");
    const auto& verts = wall->getComponent<MeshRenderer>()->mesh->vertices();
    float lo = 1e9f, hi = -1e9f;
    for (const Vertex& v : verts) {
        if (v.normal.z < 0.5f) continue;  // the long north face
        lo = std::min(lo, v.uv.x);
        hi = std::max(hi, v.uv.x);
    }
    EXPECT_NEAR(hi - lo, 5.0f, 1e-4f);
}

TEST(FloorPlan, CollidersStandWhereThePlanHasWallsAndFloors) {
    Level level(plan({storey(
        "Ground", 0, {"######", "#..,.#", "#.#..#", "#....#", "######", "      ", "#...  "})}));
    ASSERT_NE(level.fp, nullptr);
    Physics* ph = level.w.module<Physics>();
    ph->syncTransforms();

    // Straight down on each cell from head height (walls from above the level): floors by their
    // names on the ground layer, walls by their tops, nothing under empty cells.
    struct Probe {
        int row, col;
        const char* hit;  // nullptr: nothing below
        float y;
    } probes[] = {{1, 1, "Terrain", 0}, {1, 3, "House", 0}, {2, 2, "Wall", 3.1f},
                  {0, 0, "Wall", 3.1f}, {5, 2, nullptr, 0}, {6, 1, "Terrain", 0},
                  {6, 5, nullptr, 0}};
    for (const Probe& p : probes) {
        const Vec3 c = level.fp->cellCentre(0, p.row, p.col);
        const bool wall = p.hit && std::string(p.hit) == "Wall";
        auto hit = ph->raycast(c + Vec3(0, wall ? 10.0f : 1.0f, 0), {0, -1, 0}, 20);
        SCOPED_TRACE("row " + std::to_string(p.row) + " column " + std::to_string(p.col));
        if (!p.hit) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->gameObject->name(), p.hit);
        EXPECT_NEAR(hit->point.y, p.y, 1e-3f);
        if (p.y == 0) {
            EXPECT_EQ(hit->gameObject->tag(), "Terrain");
            EXPECT_EQ(hit->gameObject->layer(), Physics::kGroundLayer);
        }
    }
    // Upwards from inside the room: the ceiling at the storey's height, on the default layer.
    auto up = ph->raycast(level.fp->cellCentre(0, 3, 3) + Vec3(0, 1, 0), {0, 1, 0}, 10);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->gameObject->name(), "Ceiling");
    EXPECT_NEAR(up->point.y, 2.8f, 1e-3f);
    // Sideways: the pillar's face sits on the cell boundary.
    auto side = ph->raycast(level.fp->cellCentre(0, 2, 4) + Vec3(0, 1, 0), {-1, 0, 0}, 10);
    ASSERT_TRUE(side.has_value());
    EXPECT_NEAR(side->point.x, 3.0f, 1e-3f);
}

TEST(FloorPlan, AWalkingCapsuleStopsAtWallsAndPassesDoorways) {
    Level level(plan({storey("Ground", 0,
                             {"#######", "#.....#", "#.....#", "###D###", "#.....#", "#.....#",
                              "#.....#", "#######"})}));
    ASSERT_NE(level.fp, nullptr);
    GameObject& p = level.w.createObject("Walker");
    auto& cc = p.addComponent<CharacterController>();
    cc.radius = 0.35f;
    cc.height = 1.8f;
    auto walk = [&](Vec3 from, Vec3 velocity, double seconds) {
        p.transform().setPosition(from + Vec3(0, 0.95f, 0));
        level.w.module<Physics>()->syncTransforms();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            level.rt.step();
            cc.move((velocity + Vec3(0, -9.81f, 0)) * Time::deltaTime());
        }
        return p.transform().position();
    };
    // Fast, straight at the wall between the rooms, beside the doorway: held on its side.
    Vec3 end = walk(level.fp->cellCentre(0, 5, 1), {0, 0, 8}, 3);
    EXPECT_LT(end.z, -4.0f + 0.001f);
    EXPECT_GT(end.z, -4.0f - 0.4f);
    // At the outer wall.
    end = walk(level.fp->cellCentre(0, 5, 3), {9, 0, 0}, 2);
    EXPECT_LT(end.x, 6.0f - 0.3f);
    // Through the middle of the doorway into the other room.
    end = walk(level.fp->cellCentre(0, 5, 3), {0, 0, 3}, 3);
    EXPECT_GT(end.z, -3.0f);
    EXPECT_NEAR(end.y, 0.9f + cc.skinWidth, 0.05f);
    // The jambs narrow the doorway to 0.8: a capsule that would pass a full-cell opening is
    // stopped by the jamb.
    end = walk(level.fp->cellCentre(0, 5, 3) + Vec3(0.45f, 0, 0), {0, 0, 3}, 3);
    EXPECT_LT(end.z, -3.0f);
}

TEST(FloorPlan, StairsCarryACapsuleUpToTheNextStoreyAndDown) {
    // The lower storey climbs north through a flight of 6 cells to the upper storey, 3.7 up.
    const std::vector<std::string> lower = {"#####", "#...#", "##^##", "##^##", "##^##", "##^##",
                                            "##^##", "##^##", "#...#", "#...#", "#####"};
    const std::vector<std::string> upper = {"#####", "#...#", "##o##", "##o##", "##o##", "##o##",
                                            "##o##", "##o##", "#####", "#####", "#####"};
    Level level(plan({storey("Upper", -3.2f, upper), storey("Lower", -6.9f, lower, 3.1f)}));
    ASSERT_NE(level.fp, nullptr);
    EXPECT_EQ(level.count("Lower", "Trappa"), 1);
    EXPECT_EQ(level.count("Lower", "Steps"), 1);
    EXPECT_EQ(level.w.findPath("Level/Lower/Trappa")->tag(), "Terrain");

    GameObject& p = level.w.createObject("Walker");
    auto& cc = p.addComponent<CharacterController>();
    cc.radius = 0.35f;
    cc.height = 1.8f;
    p.transform().setPosition(level.fp->cellCentre(1, 9, 2) + Vec3(0, 0.95f, 0));
    level.w.module<Physics>()->syncTransforms();
    auto walk = [&](Vec3 velocity, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            level.rt.step();
            cc.move((velocity + Vec3(0, -9.81f, 0)) * Time::deltaTime());
        }
        return p.transform().position();
    };
    Vec3 top = walk({0, 0, 3}, 4);
    EXPECT_GT(top.z, level.fp->cellCentre(0, 1, 2).z - 0.5f);  // at the head of the flight
    EXPECT_NEAR(top.y, -3.2f + 0.9f + cc.skinWidth, 0.05f);
    EXPECT_TRUE(cc.isGrounded());
    bool ungrounded = false;
    for (int i = 0; i < 240; ++i) {
        level.rt.step();
        cc.move((Vec3(0, 0, -3) + Vec3(0, -9.81f, 0)) * Time::deltaTime());
        ungrounded |= !cc.isGrounded();
    }
    EXPECT_NEAR(p.transform().position().y, -6.9f + 0.9f + cc.skinWidth, 0.05f);
    EXPECT_FALSE(ungrounded) << "walking down the flight should not fall from step to step";
}

TEST(FloorPlan, BrokenPlansNameWhereTheyBreak) {
    const std::vector<std::string> room = {"#####", "#...#", "#####"};
    struct Case {
        json plan;
        const char* message;
    } cases[] = {
        {plan({storey("Upper", 0, {"#####", "#.x.#", "#####"})}),
         "storey \"Upper\" row 2 column 3: unknown symbol 'x'"},
        {plan({storey("Upper", 0, {"#####", "#...#", "#.D.#", "#...#", "#####"})}),
         "storey \"Upper\" row 3 column 3: a doorway needs walls on exactly two opposite sides"},
        {plan({storey("Lower", 0, {"#.#", "#^#", "#.#"})}),
         "storey \"Lower\" row 2 column 2: stairs need a storey above them"},
        {plan({storey("Upper", 3.7f, {"#.#", "#.#", "#.#"}),
               storey("Lower", 0, {"#.#", "#^#", "#.#"})}),
         "storey \"Upper\" row 2 column 2: must be open (kind \"open\") over the stairs of storey "
         "\"Lower\""},
        {plan({storey("Upper", 3.7f, {"###", "#o#", "#.#"}),
               storey("Lower", 0, {"#.#", "#^#", "#.#"})}),
         "storey \"Upper\" row 1 column 2: the stairs of storey \"Lower\" lead here, but it is not "
         "walkable"},
        {plan({storey("Upper", 3.7f, {"#.##", "#oo#", "#o.#"}),
               storey("Lower", 0, {"#.##", "#^^#", "#^.#"})}),
         "the stairs '^' do not fill a rectangle"},
        {plan({storey("Upper", 2.0f, room), storey("Lower", 0, room)}),
         "storey \"Lower\": its height of 2.8 reaches into the floor of storey \"Upper\" above it"},
        {plan({storey("Upper", 0, room), storey("Upper", 4, room)}),
         "two storeys are named \"Upper\""},
        {plan({storey("Upper", 0, {"#####", "#...#", "##W##", "#...#", "#####"})}),
         "storey \"Upper\" row 3 column 3: doorWidth 1.2 is wider than its 1 doorway cells"},
    };
    for (const Case& c : cases)
        EXPECT_NE(planError(c.plan).find(c.message), std::string::npos) << planError(c.plan);

    json p = plan({storey("Upper", 0, room)});
    p["symbols"]["."]["floor"] = "marble";
    EXPECT_EQ(planError(p), "symbols \".\": floor: no material named \"marble\"");
    p = plan({storey("Upper", 0, room)});
    p["materials"]["stone"]["texture"] = "textures/no_such.png";
    EXPECT_EQ(
        planError(p),
        "materials \"stone\": texture: missing or unreadable texture \"textures/no_such.png\"");
    p = plan({storey("Upper", 0, room)});
    p["cellsize"] = 2;
    EXPECT_EQ(planError(p), "unknown setting \"cellsize\"");

    // In a scene file the message also names the file, the object and the field, and nothing loads.
    LogCapture log;
    Runtime rt;
    SceneBuilder builder(rt.world());
    EXPECT_FALSE(builder.buildFromText(
        scene(plan({storey("Upper", 0, {"#####", "#.x.#", "#####"})})), "scenes/Broken.json"));
    const std::string& e = builder.lastError();
    for (const char* part : {"scenes/Broken.json", "Level", "plan", "row 2 column 3"})
        EXPECT_NE(e.find(part), std::string::npos) << e;
}
