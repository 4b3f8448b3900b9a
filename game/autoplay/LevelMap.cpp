/*
 * Turns the scene's floor plans into a graph of cells and searches it breadth first. The
 * constructor gathers the built plans and the tagged doors once; cellAt then turns a world
 * position into a MapCell, neighbours gives the links out of a cell, and standable tests a cell
 * against the physics world and the doors as they are at that moment. route ties these together
 * with a goal test, which near or beside can make. A MapCell holds an index into plans_, so it
 * means nothing to another LevelMap.
 */
#include "game/autoplay/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>

#include "engine/level/FloorPlan.h"
#include "engine/physics/Physics.h"
#include "game/monster/NPCMovement.h"

using namespace engine;

namespace game {
namespace {

// Appends parents before children, and an inactive object hides its whole subtree.
template <class T>
void collect(GameObject& o, std::vector<T*>& out) {
    if (!o.activeInHierarchy()) return;
    for (T* c : o.getComponents<T>()) out.push_back(c);
    for (GameObject* child : o.children()) collect(*child, out);
}

constexpr float kBodyMiddle = 0.9f;  // above the floor, where a walker's capsule is widest

}  // namespace

const std::vector<std::string>& LevelMap::doorTags() {
    static const std::vector<std::string> tags = {
        "door",          "cellardoor", "doorlocked", "prisondoorlocked", "steeldoorlocked",
        "findoorlocked", "headdoor"};
    return tags;
}
const std::vector<std::string>& LevelMap::lockedTags() {
    // Each of these is in doorTags too, so a locked door is also collected into doors_ and counts
    // as closed.
    static const std::vector<std::string> tags = {"doorlocked", "prisondoorlocked",
                                                  "steeldoorlocked", "findoorlocked"};
    return tags;
}
const std::vector<std::string>& LevelMap::wardrobeTags() {
    static const std::vector<std::string> tags = {"gardeH", "gardeV"};
    return tags;
}
bool LevelMap::among(const std::string& tag, const std::vector<std::string>& tags) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

LevelMap::LevelMap(World& world, GameObject* player) : player_(player) {
    for (GameObject* root : world.roots()) collect(*root, plans_);
    // Unbuilt plans go before any cell is handed out, because MapCell::plan is a position in this
    // list and a later removal would shift it.
    plans_.erase(
        std::remove_if(plans_.begin(), plans_.end(), [](FloorPlan* p) { return !p->built(); }),
        plans_.end());
    // The list is filled here only; a door that gets its tag later is not in it, and one that
    // loses its tag stays.
    for (const std::string& tag : doorTags())
        for (GameObject* d : world.findAllWithTag(tag)) doors_.emplace_back(d);
    for (const std::string& tag : wardrobeTags())
        for (GameObject* d : world.findAllWithTag(tag)) wardrobes_.emplace_back(d);
}

int LevelMap::storeyOf(const FloorPlan& plan, float y) const {
    // The highest base at or below the height wins, in whatever order the storeys are listed: with
    // bases 0 and 3, a local height of 2.5 gives the storey at 0 and 3.2 the one at 3. Below them
    // all the result is -1.
    int best = -1;
    const auto& storeys = plan.plan.storeys;
    const float local = plan.transform().inverseTransformPoint(Vec3(0, y, 0)).y -
                        plan.transform().inverseTransformPoint(Vec3(0)).y;
    for (int s = 0; s < static_cast<int>(storeys.size()); ++s)
        if (storeys[s].baseY <= local && (best < 0 || storeys[s].baseY > storeys[best].baseY))
            best = s;
    return best;
}

bool LevelMap::cellAt(const Vec3& world, MapCell& out) const {
    // Where plans overlap, the earliest in plans_ with a walkable cell at the spot wins; a plan
    // whose cell there is not walkable lets the next one try.
    for (int p = 0; p < static_cast<int>(plans_.size()); ++p) {
        const FloorPlan& plan = *plans_[p];
        // Half a metre of slack: a body standing on a floor is a little above it.
        const int s = storeyOf(plan, world.y - 0.5f);
        if (s < 0) continue;
        int r = 0, c = 0;
        if (!plan.cellAt(s, world, r, c)) continue;
        if (!plan.plan.walkable(s, r, c)) continue;
        out = {p, s, r, c};
        return true;
    }
    return false;
}

Vec3 LevelMap::centre(const MapCell& n) const {
    return plans_[n.plan]->cellCentre(n.storey, n.row, n.column);
}

Vec3 LevelMap::waypoint(const MapCell& n) const {
    const FloorPlan& plan = *plans_[n.plan];
    return plan.transform().transformPoint(plan.plan.passageCentre(n.storey, n.row, n.column)) +
           Vec3(0, kBodyMiddle, 0);
}

float LevelMap::cellSize(const MapCell& n) const {
    return plans_[n.plan]->plan.cellSize;
}

Collider* LevelMap::leaf(GameObject& door) {
    for (auto* c : door.getComponents<Collider>())
        if (!c->isTrigger) return c;
    return nullptr;
}

// The tag is read afresh at each call, so a door stops being closed as soon as its tag leaves both
// lists.
bool LevelMap::closed(const GameObject& door) {
    return among(door.tag(), doorTags()) || among(door.tag(), wardrobeTags());
}

GameObject* LevelMap::closedDoorAt(const MapCell& n) const {
    const Vec3 p = waypoint(n);
    // The cell's waypoint must lie strictly inside the bounds of the leaf. Only doors_ is
    // searched; a wardrobe door can still stop a cell as an ordinary solid collider in blocked.
    for (auto& d : doors_) {
        Vec3 lo, hi;
        Collider* c = d ? leaf(*d) : nullptr;
        if (c && closed(*d) && c->bounds(lo, hi) && p.x > lo.x && p.x < hi.x && p.z > lo.z &&
            p.z < hi.z && p.y > lo.y && p.y < hi.y)
            return d.get();
    }
    return nullptr;
}

bool LevelMap::isDoor(const GameObject& o) const {
    return std::any_of(doors_.begin(), doors_.end(), [&](auto& d) { return d.get() == &o; });
}

// She moves, and leaves when looked at and away from: not a wall to plan around.
bool LevelMap::passable(const GameObject& o) const {
    // Climbs the parents because the collider that was hit may sit on a child of the object with
    // the NPCMovement.
    for (const GameObject* at = &o; at; at = at->parent())
        if (at->getComponent<NPCMovement>()) return true;
    return false;
}

// Furniture or a closed gate (a flight of stairs holds only its own slope).
bool LevelMap::blocked(const MapCell& n) const {
    const FloorPlan& plan = *plans_[n.plan];
    if (plan.plan.cell(n.storey, n.row, n.column).kind == CellKind::Stairs) return false;
    const float radius = 0.3f * plan.plan.cellSize;
    // Two spheres, 0.5 and 1.3 above the floor (0.9 less and plus 0.4), catch low and high
    // obstacles. With a cell size of 1 the radius is 0.3, so things near the cell's edge leave it
    // free.
    for (float h : {-0.4f, 0.4f})
        for (Collider* c : overlapSphere(waypoint(n) + Vec3(0, h, 0), radius)) {
            // Doors are left out whether open or closed: standable asks closedDoorAt about them,
            // and the leaf of an opened door must not bar the way.
            if (c->isTrigger || &c->gameObject() == player_ || isDoor(c->gameObject())) continue;
            if (player_ && c->gameObject().isDescendantOf(*player_)) continue;
            if (passable(c->gameObject())) continue;
            return true;
        }
    return false;
}

// The plan is asked first, so the physics queries run only for walkable cells.
bool LevelMap::standable(const MapCell& n) const {
    return plans_[n.plan]->plan.walkable(n.storey, n.row, n.column) && !blocked(n) &&
           !closedDoorAt(n);
}

// Returns cells of any kind but Void on the same storey, so a caller that means to walk there must
// still test standable. Steps off the edge ask plan.cell for rows and columns outside the grid,
// such as -1.
std::vector<MapCell> LevelMap::neighbours(const MapCell& n) const {
    const FloorPlan& fp = *plans_[n.plan];
    const FloorPlanData& plan = fp.plan;
    std::vector<MapCell> out;
    const int dr[4] = {-1, 1, 0, 0}, dc[4] = {0, 0, -1, 1};
    for (int k = 0; k < 4; ++k) {
        const MapCell m{n.plan, n.storey, n.row + dr[k], n.column + dc[k]};
        if (plan.cell(m.storey, m.row, m.column).kind != CellKind::Void) {
            out.push_back(m);
            continue;
        }
        // Off this plan: the walkable cell of another plan at that spot, if one joins here.
        const Vec3 at = fp.cellCentre(m.storey, m.row, m.column) + Vec3(0, 0.6f, 0);
        MapCell other;
        if (cellAt(at, other) && other.plan != n.plan) out.push_back(other);
    }
    // Finds the landing of a flight, and succeeds only for its last stair cell. With stairs in
    // rows 5, 4 and 3 ascending north, rows 5 and 4 fail because the next cell is still stairs,
    // and row 3 gives row 2 on the storey above.
    auto head = [&](const MapCell& m, MapCell& top) {
        const FloorSymbol& sym = plan.cell(m.storey, m.row, m.column);
        if (sym.kind != CellKind::Stairs) return false;
        const int r = m.row + (sym.ascend == PlanDirection::North   ? -1
                               : sym.ascend == PlanDirection::South ? 1
                                                                    : 0);
        const int c = m.column + (sym.ascend == PlanDirection::East   ? 1
                                  : sym.ascend == PlanDirection::West ? -1
                                                                      : 0);
        if (plan.cell(m.storey, r, c).kind == CellKind::Stairs) return false;
        top = {m.plan, plan.storeyAbove(m.storey), r, c};
        return top.storey >= 0;
    };
    MapCell top{};
    if (head(n, top)) out.push_back(top);
    // The way down, which makes stairs walkable in both directions: each cell one step away on a
    // storey below is kept if its own flight lands on n. For a landing in row 2, the first try is
    // row 3 below, whose northward step leads back to row 2.
    for (int s = 0; s < static_cast<int>(plan.storeys.size()); ++s)
        if (plan.storeyAbove(s) == n.storey)
            for (int k = 0; k < 4; ++k) {
                const MapCell below{n.plan, s, n.row - dr[k], n.column - dc[k]};
                if (head(below, top) && top == n) out.push_back(below);
            }
    return out;
}

std::vector<MapCell> LevelMap::route(const MapCell& from,
                                     const std::function<bool(const MapCell&)>& goal,
                                     bool& found) const {
    // Holds the cell each one was reached from and doubles as the visited set; the start points to
    // itself, which ends the walk back.
    std::map<MapCell, MapCell> back{{from, from}};
    std::deque<MapCell> open{from};
    found = false;
    while (!open.empty()) {
        const MapCell n = open.front();
        open.pop_front();
        // Tested as cells leave the queue in order of distance, so the first match has the fewest
        // steps. The start is never tested for standable, so a walker in a blocked cell can still
        // get out.
        if (goal(n)) {
            std::vector<MapCell> path;
            // For a walk A, B, C this collects C and B, then turns them round to B, C; a start
            // that is itself the goal gives an empty path.
            for (MapCell at = n; !(at == from); at = back.at(at)) path.push_back(at);
            std::reverse(path.begin(), path.end());
            found = true;
            return path;
        }
        for (const MapCell& m : neighbours(n))
            if (!back.count(m) && standable(m)) {
                back[m] = n;
                open.push_back(m);
            }
    }
    return {};
}

// Reach is a square, not a circle: with reach 1, a centre 0.9 away on both axes is accepted. If
// the point is on no plan, the plan and storey are not compared. The returned function uses this
// map, which must outlive it.
std::function<bool(const MapCell&)> LevelMap::near(const Vec3& at, float reach) const {
    MapCell target{};
    const bool onPlan = cellAt(at + Vec3(0, 0.2f, 0), target);
    return [this, at, reach, onPlan, target](const MapCell& n) {
        if (onPlan && (n.plan != target.plan || n.storey != target.storey)) return false;
        const Vec3 c = centre(n);
        return std::abs(c.x - at.x) < reach && std::abs(c.z - at.z) < reach &&
               std::abs(c.y - at.y) < 2.0f;
    };
}

std::function<bool(const MapCell&)> LevelMap::beside(GameObject& door) const {
    Ref<GameObject> d(&door);
    // Accepts nothing once the door is gone or no longer closed, since closedDoorAt then stops
    // returning it.
    return [this, d](const MapCell& n) {
        if (!d) return false;
        for (const MapCell& m : neighbours(n))
            if (closedDoorAt(m) == d.get()) return true;
        return false;
    };
}

}  // namespace game
