// Each cellar level as a player meets it: every file it names exists, it loads cleanly, the spawn
// point and Vorrelle's teleport heights stand on the floors, and a walking capsule of the player's
// size can reach every key and book, opening doors as it goes (a locked one only with a key in
// hand), and leave through the final door once it holds all eight books. A level is built from a
// floor plan on the object "<Level>Geometry", with its end set piece on "VorrelleEnd".
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/app/Runtime.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/level/FloorPlan.h"
#include "engine/physics/Physics.h"

using namespace engine;
using nlohmann::json;

namespace {

// The levels built this way; a new one joins the list.
const std::vector<std::string> kLevels = {"Level1", "Level2", "Level3"};
// The door, wardrobe and gate kinds each level is made to show.
const std::map<std::string, std::vector<std::string>> kKindsShown = {
    {"Level1",
     {"door", "cellardoor", "doorlocked", "prisondoorlocked", "steeldoorlocked", "findoorlocked",
      "headdoor", "gardeH", "gardeV", "Gate"}},
    {"Level2",
     {"door", "cellardoor", "doorlocked", "prisondoorlocked", "steeldoorlocked", "headdoor",
      "gardeH"}},
    {"Level3",
     {"door", "cellardoor", "doorlocked", "steeldoorlocked", "findoorlocked", "headdoor", "gardeH",
      "gardeV", "Gate"}}};
// The door tag table; wardrobes do not stand in the way.
const std::vector<std::string> kDoorTags = {
    "door",          "cellardoor", "doorlocked", "prisondoorlocked", "steeldoorlocked",
    "findoorlocked", "headdoor"};
const std::vector<std::string> kLockedTags = {"doorlocked", "prisondoorlocked", "steeldoorlocked",
                                              "findoorlocked"};

bool isLocked(const std::string& tag) {
    return std::find(kLockedTags.begin(), kLockedTags.end(), tag) != kLockedTags.end();
}

// Every asset path and prefab a scene names, through the prefabs it uses.
void collectNames(const json& j, std::set<std::string>& assets, std::set<std::string>& prefabs) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "prefab" && it->is_string()) prefabs.insert(it->get<std::string>());
            collectNames(*it, assets, prefabs);
        }
    } else if (j.is_array()) {
        for (const auto& v : j) collectNames(v, assets, prefabs);
    } else if (j.is_string()) {
        const std::string s = j.get<std::string>();
        for (const char* dir : {"sounds/", "textures/", "anims/", "meshes/", "fonts/"})
            if (s.rfind(dir, 0) == 0) assets.insert(s);
    }
}

struct Loaded {
    Runtime rt;
    World& w = rt.world();
    FloorPlan* plan = nullptr;
    bool ok = false;
    explicit Loaded(const std::string& scene) {
        ok = rt.loadScene(scene);
        if (GameObject* g = w.findPath(scene + "Geometry")) plan = g->getComponent<FloorPlan>();
    }
    Physics& physics() { return *w.module<Physics>(); }
    float floorY(int storey) const { return plan->plan.storeys[storey].baseY; }
    // The storey an object lying at height y belongs to: the highest floor below it.
    int storeyOf(float y) const {
        int best = -1;
        for (int s = 0; s < static_cast<int>(plan->plan.storeys.size()); ++s)
            if (floorY(s) <= y && (best < 0 || floorY(s) > floorY(best))) best = s;
        return best;
    }
};

// Records the trigger volumes the walker enters.
class Toucher : public Component {
  public:
    std::vector<Ref<GameObject>> touched;
    void onTriggerEnter(Collider& other) override { touched.emplace_back(&other.gameObject()); }
};

struct Node {
    int s, r, c;
    bool operator<(const Node& o) const { return std::tie(s, r, c) < std::tie(o.s, o.r, o.c); }
    bool operator==(const Node& o) const { return s == o.s && r == o.r && c == o.c; }
};

std::string text(const Node& n) {
    return "storey " + std::to_string(n.s) + " row " + std::to_string(n.r) + " column " +
           std::to_string(n.c);
}

// A capsule of the player's size walks the level on the plan's grid.
class Walker {
  public:
    explicit Walker(Loaded& level) : L(level), plan(level.plan->plan) {
        GameObject* player = L.w.findPath("Player");
        auto* pcc = player->getComponent<CharacterController>();
        // The real player and Vorrelle step aside; the walker takes the player's shape.
        player->setActive(false);
        if (GameObject* v = L.w.findPath("Vorrelle")) v->setActive(false);
        GameObject& o = L.w.createObject("Walker");
        o.setTag("Player");
        cc = &o.addComponent<CharacterController>();
        cc->radius = pcc->radius;
        cc->height = pcc->height;
        cc->stepOffset = pcc->stepOffset;
        cc->slopeLimit = pcc->slopeLimit;
        toucher = &o.addComponent<Toucher>();
        o.transform().setPosition(L.w.findPath("PlayerSpawn")->transform().position());
        L.physics().syncTransforms();
        for (const std::string& tag : kDoorTags)
            for (GameObject* d : L.w.findAllWithTag(tag)) doors.push_back(d);
        for (const char* tag : {"key", "book"})
            for (GameObject* item : L.w.findAllWithTag(tag)) items.emplace_back(item);
        settle(0.5);
    }

    Vec3 position() const { return cc->transform().position(); }

    // The solid collider of a door leaf, as the interaction ray and the walker meet it.
    static Collider* leaf(GameObject& door) {
        for (auto* c : door.getComponents<Collider>())
            if (!c->isTrigger) return c;
        return nullptr;
    }
    bool insideBox(const Vec3& p, Collider& c) const {
        Vec3 lo, hi;
        if (!c.bounds(lo, hi)) return false;
        return p.x > lo.x && p.x < hi.x && p.z > lo.z && p.z < hi.z && p.y > lo.y && p.y < hi.y;
    }
    // Where the walker aims on its way through a cell: doorways are passed through their middle.
    Vec3 waypoint(const Node& n) const {
        return L.plan->transform().transformPoint(plan.passageCentre(n.s, n.r, n.c)) +
               Vec3(0, 0.9f, 0);
    }

    GameObject* closedDoorAt(const Node& n) const {
        for (GameObject* d : doors)
            if (!opened.count(d))
                if (Collider* c = leaf(*d); c && insideBox(waypoint(n), *c)) return d;
        return nullptr;
    }
    // Furniture standing in a cell (a flight of stairs holds none, only its own slope).
    bool blockedByFurniture(const Node& n) const {
        if (plan.cell(n.s, n.r, n.c).kind == CellKind::Stairs) return false;
        for (float h : {-0.4f, 0.4f}) {
            const Vec3 p = waypoint(n) + Vec3(0, h, 0);
            for (Collider* c : L.physics().overlapSphere(p, cc->radius - 0.05f)) {
                if (c->isTrigger || c == cc) continue;
                if (std::find(doors.begin(), doors.end(), &c->gameObject()) != doors.end())
                    continue;
                return true;
            }
        }
        return false;
    }
    bool standable(const Node& n) const {
        return plan.walkable(n.s, n.r, n.c) && !blockedByFurniture(n) && !closedDoorAt(n);
    }

    std::vector<Node> neighbours(const Node& n) const {
        std::vector<Node> out;
        const int dr[4] = {-1, 1, 0, 0}, dc[4] = {0, 0, -1, 1};
        for (int k = 0; k < 4; ++k) out.push_back({n.s, n.r + dr[k], n.c + dc[k]});
        // Stairs join the storeys: the head of a flight leads on to the cell beyond it above.
        auto up = [&](const Node& m, int& above, Node& head) {
            const FloorSymbol& sym = plan.cell(m.s, m.r, m.c);
            if (sym.kind != CellKind::Stairs) return false;
            const int r = m.r + (sym.ascend == PlanDirection::North   ? -1
                                 : sym.ascend == PlanDirection::South ? 1
                                                                      : 0);
            const int c = m.c + (sym.ascend == PlanDirection::East   ? 1
                                 : sym.ascend == PlanDirection::West ? -1
                                                                     : 0);
            if (plan.cell(m.s, r, c).kind == CellKind::Stairs) return false;
            above = plan.storeyAbove(m.s);
            head = {above, r, c};
            return true;
        };
        int above;
        Node head{};
        if (up(n, above, head)) out.push_back(head);
        for (int s = 0; s < static_cast<int>(plan.storeys.size()); ++s)
            if (plan.storeyAbove(s) == n.s)
                for (int k = 0; k < 4; ++k) {
                    const Node below{s, n.r - dr[k], n.c - dc[k]};
                    if (up(below, above, head) && head == n) out.push_back(below);
                }
        return out;
    }

    // Shortest walk over standable cells to the first cell `goal` accepts.
    std::vector<Node> route(const Node& from, const std::function<bool(const Node&)>& goal) const {
        std::map<Node, Node> back;
        std::deque<Node> open{from};
        back[from] = from;
        while (!open.empty()) {
            Node n = open.front();
            open.pop_front();
            if (goal(n)) {
                std::vector<Node> path{n};
                while (!(path.back() == from)) path.push_back(back.at(path.back()));
                std::reverse(path.begin(), path.end());
                return path;
            }
            for (const Node& m : neighbours(n)) {
                if (back.count(m) || !standable(m)) continue;
                back[m] = n;
                open.push_back(m);
            }
        }
        return {};
    }

    Node here() const {
        const Vec3 p = position();
        int best = 0;
        float gap = 1e9f;
        for (int s = 0; s < static_cast<int>(plan.storeys.size()); ++s)
            if (float d = std::abs(p.y - 0.9f - L.floorY(s)); d < gap) gap = d, best = s;
        Node n{best, 0, 0};
        L.plan->cellAt(best, p, n.r, n.c);
        return n;
    }

    void settle(double seconds) { walkToward(position(), seconds, 0); }
    // Walks at a player's pace; true once within `near` of the target's x and z.
    bool walkToward(const Vec3& target, double seconds, float near) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            Vec3 d = target - position();
            d.y = 0;
            if (near > 0 && glm::length(d) < near) return true;
            const Vec3 v = glm::length(d) > 1e-3f ? glm::normalize(d) * 3.0f : Vec3(0);
            L.rt.step();
            cc->move((v + Vec3(0, -9.81f, 0)) * Time::deltaTime());
        }
        return near <= 0;
    }
    // Follows a route cell by cell; a failure message names where the walker got stuck.
    std::string follow(const std::vector<Node>& path) {
        for (size_t i = 1; i < path.size(); ++i)
            if (!walkToward(waypoint(path[i]), 6.0, 0.2f))
                return "stuck at " + text(here()) + " on the way to " + text(path[i]);
        return "";
    }

    bool holds(GameObject* item) const {
        return std::any_of(toucher->touched.begin(), toucher->touched.end(),
                           [&](auto& t) { return t.get() == item; });
    }
    // Walks up to an item and into its trigger volume.
    std::string fetch(GameObject* item) {
        const Vec3 at = item->transform().position();
        const int storey = L.storeyOf(at.y);
        auto path = route(here(), [&](const Node& n) {
            Vec3 c = L.plan->cellCentre(n.s, n.r, n.c);
            return n.s == storey && std::abs(c.x - at.x) < 1.6f && std::abs(c.z - at.z) < 1.6f;
        });
        if (path.empty()) return "no walkable way to " + item->name();
        if (std::string e = follow(path); !e.empty()) return e + " (fetching " + item->name() + ")";
        walkToward(at, 2.0, 0.05f);
        return holds(item) ? "" : "walked up to " + item->name() + " but never entered its trigger";
    }

    // Plays a door's opening clip through to its end, as the interaction would.
    void open(GameObject* door, const std::string& clip) {
        door->getComponent<Animation>()->play(clip);
        opened.insert(door);
        settle(1.8);
    }

    Loaded& L;
    const FloorPlanData& plan;
    CharacterController* cc = nullptr;
    Toucher* toucher = nullptr;
    std::vector<GameObject*> doors;
    std::vector<Ref<GameObject>> items;
    std::set<GameObject*> opened;
};

class Level : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST_P(Level, EveryFileItNamesExists) {
    Runtime rt;  // sets up the asset folders
    std::set<std::string> assets, prefabs, seen;
    auto text = Assets::readText("scenes/" + GetParam() + ".json");
    ASSERT_TRUE(text.has_value());
    collectNames(json::parse(*text), assets, prefabs);
    while (seen.size() < prefabs.size()) {
        for (const std::string& p : std::vector<std::string>(prefabs.begin(), prefabs.end())) {
            if (!seen.insert(p).second) continue;
            auto pt = Assets::readText("prefabs/" + p + ".json");
            ASSERT_TRUE(pt.has_value()) << "missing prefab " << p;
            collectNames(json::parse(*pt), assets, prefabs);
        }
    }
    EXPECT_GT(assets.size(), 30u);
    for (const std::string& a : assets) EXPECT_TRUE(Assets::exists(a)) << "missing asset " << a;
}

TEST_P(Level, LoadsAndRunsWithoutAWarning) {
    LogCapture log;
    Loaded L(GetParam());
    ASSERT_TRUE(L.ok);
    ASSERT_NE(L.plan, nullptr);
    L.rt.runFor(3.0);
    for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Warning) << line.text;

    // A level of a few hundred static pieces, with every kind of door and what the doors need.
    EXPECT_LT(L.plan->colliderCount(), 400);
    EXPECT_LT(L.plan->rendererCount(), 400);
    for (const std::string& tag : kKindsShown.at(GetParam()))
        EXPECT_FALSE(L.w.findAllWithTag(tag).empty()) << "no object tagged " << tag;
    EXPECT_EQ(L.w.findAllWithTag("book").size(), 8u);
    size_t locked = 0;
    for (const std::string& t : kLockedTags) locked += L.w.findAllWithTag(t).size();
    EXPECT_GE(L.w.findAllWithTag("key").size(), locked);
    for (const char* name : {"PlayerSpawn", "Player", "Main Camera", "LookAt", "Vorrelle"})
        EXPECT_NE(L.w.find(name), nullptr) << name;
    GameObject* end = L.w.findPath("VorrelleEnd");
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->activeSelf());
    EXPECT_NE(end->getComponent("VorrelleEndScript"), nullptr);
}

TEST_P(Level, SpawnAndTeleportHeightsStandOnTheFloors) {
    Loaded L(GetParam());
    ASSERT_TRUE(L.ok && L.plan);
    L.rt.step();
    Physics& ph = L.physics();
    const Vec3 spawn = L.w.findPath("PlayerSpawn")->transform().position();
    auto ground = ph.raycast(spawn, {0, -1, 0}, 3);
    ASSERT_TRUE(ground.has_value());
    EXPECT_EQ(ground->gameObject->tag(), "Terrain");
    EXPECT_EQ(ground->gameObject->layer(), Physics::kGroundLayer);
    EXPECT_LT(spawn.y - ground->point.y, 1.2f);
    L.rt.runFor(1.0);
    auto* player = L.w.findPath("Player")->getComponent<CharacterController>();
    EXPECT_TRUE(player->isGrounded());
    EXPECT_LT(glm::length(player->transform().position() - spawn), 0.3f);

    // Vorrelle is sent to her teleport area at the two heights the floor switches set: there
    // must be floor beneath, a little below her feet, on the storey it stands for.
    GameObject* v = L.w.findPath("Vorrelle");
    const float half = v->getComponent<CapsuleCollider>()->height * 0.5f;
    Component* npc = v->getComponent("NPCMovement");
    auto field = [&](const char* name) {
        std::string value;
        EXPECT_TRUE(readFieldByPath(L.w, std::string("Vorrelle.NPCMovement.") + name, value))
            << value;
        return std::stof(value);
    };
    ASSERT_NE(npc, nullptr);
    const float x0 = field("teleportPositionXmin"), x1 = field("teleportPositionXmax");
    const float z0 = field("teleportPositionZmin"), z1 = field("teleportPositionZmax");
    struct Height {
        float y;
        int storey;
    } heights[] = {{-2.152f, 0}, {-5.836f, 1}};
    for (const Height& h : heights) {
        int onFloor = 0, samples = 0;
        for (float x = x0; x <= x1; x += (x1 - x0) / 8)
            for (float z = z0; z <= z1; z += (z1 - z0) / 6) {
                ++samples;
                auto hit = ph.raycast({x, h.y, z}, {0, -1, 0}, 3);
                if (!hit || hit->gameObject->tag() != "Terrain") continue;
                const float drop = h.y - half - hit->point.y;
                EXPECT_GT(drop, 0.0f) << x << " " << z;
                EXPECT_LT(drop, 0.15f) << x << " " << z;
                EXPECT_NEAR(hit->point.y, L.floorY(h.storey), 1e-3f);
                ++onFloor;
            }
        EXPECT_GE(onFloor, samples * 9 / 10) << "teleport height " << h.y;
    }
}

TEST_P(Level, AWalkerReachesEveryKeyAndBookAndLeavesThroughTheFinalDoor) {
    Loaded L(GetParam());
    ASSERT_TRUE(L.ok && L.plan);
    L.rt.step();
    Walker walker(L);
    // Eight books and at least one key.
    ASSERT_GE(walker.items.size(), 9u);
    // The wardrobes open as a player would open them; what they hide must then be in reach.
    for (GameObject* w : L.w.findAllWithTag("gardeH")) w->getComponent<Animation>()->play("openH");
    for (GameObject* w : L.w.findAllWithTag("gardeV")) w->getComponent<Animation>()->play("openV");
    walker.settle(1.5);

    int keys = 0, books = 0;
    std::vector<std::string> log;
    std::optional<Vec3> finalDoor;
    for (int guard = 0; guard < 64; ++guard) {
        // Nearest item still lying about that a route reaches.
        GameObject* next = nullptr;
        size_t best = ~size_t(0);
        for (auto& item : walker.items) {
            if (!item || walker.holds(item.get())) continue;
            const Vec3 at = item->transform().position();
            const int storey = L.storeyOf(at.y);
            auto path = walker.route(walker.here(), [&](const Node& n) {
                const Vec3 c = L.plan->cellCentre(n.s, n.r, n.c);
                return n.s == storey && std::abs(c.x - at.x) < 1.6f && std::abs(c.z - at.z) < 1.6f;
            });
            if (!path.empty() && path.size() < best) best = path.size(), next = item.get();
        }
        if (next) {
            const std::string e = walker.fetch(next);
            ASSERT_EQ(e, "") << "route so far: " << ::testing::PrintToString(log);
            (next->tag() == "key" ? keys : books) += 1;
            log.push_back(next->name());
            continue;
        }
        // Otherwise the nearest closed door it may open: a locked one needs a key, the final
        // one all eight books.
        GameObject* door = nullptr;
        std::vector<Node> way;
        for (GameObject* d : walker.doors) {
            if (walker.opened.count(d)) continue;
            const std::string tag = d->tag();
            if (isLocked(tag) && keys == 0) continue;
            if (tag == "headdoor" && books < 8) continue;
            auto path = walker.route(walker.here(), [&](const Node& n) {
                for (const Node& m : walker.neighbours(n))
                    if (walker.closedDoorAt(m) == d) return true;
                return false;
            });
            if (!path.empty() && (way.empty() || path.size() < way.size())) way = path, door = d;
        }
        if (!door) break;
        ASSERT_EQ(walker.follow(way), "") << "route so far: " << ::testing::PrintToString(log);
        const std::string tag = door->tag();
        if (isLocked(tag)) --keys;
        if (tag == "headdoor") {
            Vec3 lo, hi;
            if (Collider* c = Walker::leaf(*door); c && c->bounds(lo, hi))
                finalDoor = (lo + hi) * 0.5f;
        }
        log.push_back("open " + door->parent()->name());
        walker.open(door, "openDoor");
        if (tag == "headdoor") break;
    }
    std::vector<std::string> missed;
    for (auto& item : walker.items)
        if (item && !walker.holds(item.get())) missed.push_back(item->name());
    EXPECT_TRUE(missed.empty()) << "never reached: " << ::testing::PrintToString(missed)
                                << "; route: " << ::testing::PrintToString(log);
    EXPECT_EQ(books, 8);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().rfind("open ", 0), 0u) << ::testing::PrintToString(log);
    EXPECT_EQ(L.w.findAllWithTag("headdoor").size(), 1u);

    // Through the final door into the room behind it: two metres past the middle of its leaf, on
    // the side away from where the walker stood to open it.
    ASSERT_TRUE(finalDoor.has_value());
    Vec3 away = *finalDoor - walker.position();
    away.y = 0;
    const Vec3 exit = *finalDoor + glm::normalize(away) * 2.0f;
    EXPECT_TRUE(walker.walkToward(exit, 6.0, 0.3f)) << "stuck at " << text(walker.here());
}

// The floor a player can reach from the spawn point with every door open: cells of the plan a
// walking capsule can stand on, furniture and bars left out.
int reachableCells(const std::string& scene) {
    Loaded L(scene);
    if (!L.ok || !L.plan) return 0;
    L.rt.step();
    Walker walker(L);
    for (GameObject* d : walker.doors) walker.opened.insert(d);
    std::set<Node> seen;
    walker.route(walker.here(), [&](const Node& n) {
        seen.insert(n);
        return false;
    });
    return static_cast<int>(seen.size());
}

// Each cellar is larger than the one before it: the prison block at least 1.3 times the house
// cellar, the vault at least 1.6 times.
TEST(Cellars, EachCellarIsLargerThanTheOneBefore) {
    const int first = reachableCells("Level1"), second = reachableCells("Level2"),
              third = reachableCells("Level3");
    RecordProperty("level1_cells", first);
    RecordProperty("level2_cells", second);
    RecordProperty("level3_cells", third);
    std::printf("walkable floor: Level1 %d, Level2 %d (%.2f times), Level3 %d cells (%.2f times)\n",
                first, second, first ? double(second) / first : 0.0, third,
                first ? double(third) / first : 0.0);
    EXPECT_GT(first, 600);
    EXPECT_GE(second * 10, first * 13);
    EXPECT_GE(third * 10, first * 16);
    EXPECT_GT(third, second);
}

INSTANTIATE_TEST_SUITE_P(Cellars, Level, ::testing::ValuesIn(kLevels),
                         [](const auto& level) { return level.param; });
