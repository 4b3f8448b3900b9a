#pragma once
// The walkable cells of a level, read from its floor plans (every FloorPlan component of the
// scene, so any level built from plans can be walked): neighbours across each storey, flights
// of stairs between storeys and the seams between plans. A cell is standable while nothing
// solid stands in it (furniture, a closed door, a gate); doors are found by their tags.
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Engine.h"

namespace engine {
class FloorPlan;
class Collider;
}  // namespace engine

namespace game {

struct MapCell {
    int plan = 0, storey = 0, row = 0, column = 0;
    bool operator<(const MapCell& o) const {
        return std::tie(plan, storey, row, column) < std::tie(o.plan, o.storey, o.row, o.column);
    }
    bool operator==(const MapCell& o) const {
        return plan == o.plan && storey == o.storey && row == o.row && column == o.column;
    }
};

class LevelMap {
  public:
    // The tags of doors the interaction ray opens, of locked ones, and of wardrobe doors.
    static const std::vector<std::string>& doorTags();
    static const std::vector<std::string>& lockedTags();
    static const std::vector<std::string>& wardrobeTags();
    static bool among(const std::string& tag, const std::vector<std::string>& tags);

    LevelMap(engine::World& world, engine::GameObject* player);
    bool ready() const { return !plans_.empty(); }

    // The cell under a world position (false: on no plan).
    bool cellAt(const engine::Vec3& world, MapCell& out) const;
    // Where a walker aims for in a cell, at the height of a body's middle.
    engine::Vec3 waypoint(const MapCell& n) const;
    engine::Vec3 centre(const MapCell& n) const;
    float cellSize(const MapCell& n) const;
    // The storey-wide cells beside one, and the other end of a flight of stairs.
    std::vector<MapCell> neighbours(const MapCell& n) const;
    bool standable(const MapCell& n) const;
    // The closed door whose leaf fills a cell, if any.
    engine::GameObject* closedDoorAt(const MapCell& n) const;
    static engine::Collider* leaf(engine::GameObject& door);
    static bool closed(const engine::GameObject& door);

    // Shortest walk over standable cells from `from` to the first cell `goal` accepts; the
    // waypoints after the start, or empty when there is none (`found` tells the two apart
    // when the start is already a goal).
    std::vector<MapCell> route(const MapCell& from, const std::function<bool(const MapCell&)>& goal,
                               bool& found) const;
    // Accepts cells within reach of a point (on its storey).
    std::function<bool(const MapCell&)> near(const engine::Vec3& at, float reach) const;
    // Accepts cells beside a door's leaf.
    std::function<bool(const MapCell&)> beside(engine::GameObject& door) const;

    const std::vector<engine::Ref<engine::GameObject>>& doors() const { return doors_; }
    const std::vector<engine::Ref<engine::GameObject>>& wardrobes() const { return wardrobes_; }

  private:
    int storeyOf(const engine::FloorPlan& plan, float y) const;
    bool blocked(const MapCell& n) const;
    bool isDoor(const engine::GameObject& o) const;
    bool passable(const engine::GameObject& o) const;

    std::vector<engine::FloorPlan*> plans_;
    engine::GameObject* player_ = nullptr;
    std::vector<engine::Ref<engine::GameObject>> doors_, wardrobes_;
};

}  // namespace game
