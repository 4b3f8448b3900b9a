#pragma once
// Level geometry written as floor plans: each storey is a list of text rows, one character per
// cell, and a table says what each character builds. Read from JSON:
//
//   { "cellSize": 1, "floorThickness": 0.3, "ceilingThickness": 0.3,
//     "floorTag": "Ground", "floorLayer": 8, "wallTag": "Untagged",
//     "materials": { "stone": { "texture": "textures/stone_wall.png", "tile": 2,
//                               "color": "#a09890", "emission": [0, 0, 0] } },
//     "symbols": {
//       "#": { "kind": "wall", "wall": "stone" },
//       ".": { "kind": "floor", "floor": "concrete", "ceiling": "plaster", "name": "Floor" },
//       "D": { "kind": "doorway", "floor": "concrete", "wall": "stone",
//              "doorWidth": 1, "doorHeight": 2.1 },
//       "^": { "kind": "stairs", "ascend": "north", "floor": "concrete", "name": "Stairs" },
//       "o": { "kind": "open", "ceiling": "plaster" } },
//     "storeys": [ { "name": "Ground", "baseY": 0, "height": 2.8, "rows": ["#####", "#...#"] } ] }
//
// Cells: column c runs along +x, row r along -z (the first row is the north edge, as a map is
// read); cell (r, c) covers x in [c, c+1] × cellSize and z in [-(r+1), -r] × cellSize in the
// plan object's space. A space is empty unless the table gives it a meaning. Kinds:
//   floor    a floor slab whose top is the storey's baseY, and a ceiling at baseY + height
//   wall     a solid column through the whole storey
//   doorway  floor and a lintel above doorHeight. It sits between walls on two opposite sides
//            and the passage runs across them; a row of the same doorway symbol along the wall is
//            one opening, and jambs fill what doorWidth leaves of it at both ends
//   open     only a ceiling: the well above a flight of stairs of the storey below
//   stairs   a flight rising towards `ascend` up to the next storey (or by `rise`); the cells of
//            one symbol that touch form one flight and must fill a rectangle, the storey above
//            must be open over it, and both ends must lead onto walkable cells
//   void     nothing
// A storey reaches from its floor slab up to the floor slab of the next storey above it (or
// ceilingThickness over its ceiling for the top one), so walls of stacked storeys meet.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct FloorMaterial {
    std::string name;
    Color color{1, 1, 1, 1};
    TextureRef texture;
    float tile = 1;  // world units per repeat of the texture
    Color emission{0, 0, 0, 1};
};

enum class CellKind { Void, Floor, Wall, Doorway, Open, Stairs };

// Compass directions in the plan: north is -row (+z), east is +column (+x).
enum class PlanDirection { North, East, South, West };

struct FloorSymbol {
    char symbol = ' ';
    CellKind kind = CellKind::Void;
    int floorMaterial = -1;  // indices into FloorPlanData::materials; -1 none
    int wallMaterial = -1;
    int ceilingMaterial = -1;
    std::string name;  // name of the floor (or flight) objects this cell builds
    PlanDirection ascend = PlanDirection::North;
    float doorWidth = 0;  // doorway; 0 = the whole opening
    float doorHeight = 2.1f;
};

struct FloorStorey {
    std::string name;
    float baseY = 0;
    float height = 2.8f;
    std::vector<std::string> rows;
    // Filled while reading: the widest row, and the top of the storey's band.
    int columns = 0;
    float topY = 0;
};

struct FloorPlanData {
    float cellSize = 1;
    float floorThickness = 0.3f;
    float ceilingThickness = 0.3f;
    float stepHeight = 0.2f;  // largest riser of drawn stairs
    std::string floorTag = "Untagged";
    int floorLayer = 8;
    std::string wallTag = "Untagged";
    std::vector<FloorMaterial> materials;
    std::vector<FloorSymbol> symbols;
    std::vector<FloorStorey> storeys;

    // Reads and checks a plan; false with a message naming the storey, row and column.
    static bool parse(const nlohmann::json& j, FloorPlanData& out, std::string& error);

    const FloorSymbol* symbolFor(char c) const;
    // The symbol at a cell (empty space, or outside the rows: void).
    const FloorSymbol& cell(int storey, int row, int column) const;
    // Index of the nearest storey above `storey`, or -1.
    int storeyAbove(int storey) const;
    int rowCount(int storey) const { return static_cast<int>(storeys[storey].rows.size()); }

    // Plan-space centre of a cell, at the storey's floor level.
    Vec3 cellCentre(int storey, int row, int column) const;
    // Where a body passes through a cell: for a doorway the middle of its whole opening (the
    // door hangs there), for any other cell its centre.
    Vec3 passageCentre(int storey, int row, int column) const;
    // The cell holding a plan-space point (x, z); false outside the rows.
    bool cellAt(int storey, const Vec3& planPoint, int& row, int& column) const;
    // Whether a walking body can stand on the cell (floor, doorway or stairs).
    bool walkable(int storey, int row, int column) const;
};

// One box of compiled geometry, in plan space.
struct PlanBox {
    enum class Part { Floor, Ceiling, Wall, Lintel, Jamb, Ramp, Steps };
    Part part = Part::Floor;
    int storey = 0;
    int material = -1;  // -1: collider only
    std::string name;
    Vec3 centre{0};
    Vec3 size{1};
    Quat rotation{kIdentityQuat};
    bool collider = true;
    bool renderer = true;
    // Steps: the boxes of one flight drawn as one mesh (centre/size of each, axis-aligned).
    std::vector<std::pair<Vec3, Vec3>> steps;
    // Cells merged into this box (floors, ceilings, walls).
    int cells = 1;
};

// Turns a plan into boxes: cells of one kind, material and name merge into rectangles.
std::vector<PlanBox> compileFloorPlan(const FloorPlanData& plan);

template <>
struct FieldTraits<FloorPlanData> {
    static const char* name() { return "floor plan"; }
    static void read(const nlohmann::json& j, FloorPlanData& v, LoadContext&) {
        std::string error;
        if (!FloorPlanData::parse(j, v, error)) LoadContext::fail(error);
    }
    static std::string write(const FloorPlanData& v) {
        return std::to_string(v.storeys.size()) + " storeys, cell " + detail::floatText(v.cellSize);
    }
};

}  // namespace engine
