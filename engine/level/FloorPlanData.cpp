/*
 * Reads a floor plan from JSON into storeys of character cells, then turns the plan into boxes for
 * the level geometry. Materials are read before the symbols that point at them by index, and
 * doorways and stairs are checked once every storey is in place. Compiling walks the same cells,
 * merges floors, ceilings and walls into larger boxes and adds lintels, jambs, ramps and steps.
 * Both halves share cell() and the helpers that find openings and flights. A broken rule throws
 * PlanError, which parse returns as a message and compileFloorPlan logs. Columns run towards +x
 * and rows towards -z.
 */
#include "engine/level/FloorPlanData.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace {

using nlohmann::json;

// Errors while reading carry a path such as `symbols "D": doorHeight`.
struct PlanError {
    std::string message;
};
// Stops at the first problem. Being [[noreturn]], it may close a function that has to return a
// value, as in directionFromText and the material lookup of readSymbol.
[[noreturn]] void fail(const std::string& message) {
    throw PlanError{message};
}

// The field reader wants a LoadContext for looking up scene objects. A colour refers to none, so
// each lookup here answers null.
class NoObjects : public LoadContext {
  public:
    GameObject* resolveObject(const std::string&) override { return nullptr; }
};

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

// Neither index is checked against the rows, because neighbours outside the plan are reported too:
// row 2, column 0 reads "row 3 column 1", and a cell just beyond the north edge, row -1, reads
// "row 0".
std::string cellText(const FloorStorey& s, int row, int column) {
    // Rows and columns count from 1, as a text editor shows them.
    return "storey " + inQuotes(s.name) + " row " + std::to_string(row + 1) + " column " +
           std::to_string(column + 1);
}

// Makes a misspelt setting an error instead of letting it fall back to a default unnoticed.
// Expects an object, which the callers test first. `where` is the path put before the message; it
// brings its own ": " or is empty at the top level of the plan.
void checkKeys(const json& j, std::initializer_list<const char*> known, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
            fail(where + "unknown setting " + inQuotes(it.key()));
    }
}

// The fallback stands in for an absent key alone: a key that is present with null or text fails.
float number(const json& j, const char* key, float fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_number())
        fail(where + key + ": expected a number, got " + detail::jsonKind(j[key]));
    float v = 0;
    if (!jsonToFloat(j[key], v)) fail(where + key + ": not a finite number of the float range");
    return v;
}

float positive(const json& j, const char* key, float fallback, const std::string& where) {
    const float v = number(j, key, fallback, where);
    // Written as !(v > 0) so that a NaN would fail as well. The fallback passes through the same
    // test, so a default given here must itself be above 0.
    if (!(v > 0)) fail(where + key + ": must be above 0, got " + detail::floatText(v));
    return v;
}

// An empty text comes back as it is; a caller that needs a value has to test for that itself, as
// the material lookup in readSymbol does.
std::string text(const json& j, const char* key, const std::string& fallback,
                 const std::string& where) {
    if (!j.contains(key)) return fallback;
    if (!j[key].is_string()) fail(where + key + ": expected text, got " + detail::jsonKind(j[key]));
    return j[key].get<std::string>();
}

// Rewraps the reader's FieldError as a PlanError with the path in front, since parse catches
// PlanError alone.
Color colour(const json& j, const char* key, Color fallback, const std::string& where) {
    if (!j.contains(key)) return fallback;
    NoObjects ctx;
    try {
        Color c;
        FieldTraits<Vec4>::read(j[key], c, ctx);
        return c;
    } catch (const FieldError& e) {
        fail(where + key + ": " + e.what());
    }
}

FloorMaterial readMaterial(const std::string& name, const json& j) {
    const std::string where = "materials " + inQuotes(name) + ": ";
    if (!j.is_object()) fail(where + "expected an object, got " + detail::jsonKind(j));
    checkKeys(j, {"texture", "tile", "color", "emission"}, where);
    FloorMaterial m;
    m.name = name;
    m.color = colour(j, "color", m.color, where);
    m.emission = colour(j, "emission", m.emission, where);
    m.tile = positive(j, "tile", 1, where);
    const std::string tex = text(j, "texture", "", where);
    // The texture is optional, but one that is named and cannot be loaded fails the plan here,
    // while the material's name is still at hand for the message.
    if (!tex.empty()) {
        m.texture = Texture::load(tex);
        if (!m.texture) fail(where + "texture: missing or unreadable texture " + inQuotes(tex));
    }
    return m;
}

// Matches the whole lower-case word, so "Floor" is refused. The table is built once, on the first
// call.
CellKind kindFromText(const std::string& k, const std::string& where) {
    static const std::map<std::string, CellKind> kinds = {
        {"void", CellKind::Void},       {"floor", CellKind::Floor}, {"wall", CellKind::Wall},
        {"doorway", CellKind::Doorway}, {"open", CellKind::Open},   {"stairs", CellKind::Stairs}};
    auto it = kinds.find(k);
    if (it == kinds.end())
        fail(where + "kind: expected floor, wall, doorway, open, stairs or void, got " +
             inQuotes(k));
    return it->second;
}

PlanDirection directionFromText(const std::string& d, const std::string& where) {
    if (d == "north") return PlanDirection::North;
    if (d == "east") return PlanDirection::East;
    if (d == "south") return PlanDirection::South;
    if (d == "west") return PlanDirection::West;
    fail(where + "ascend: expected north, east, south or west, got " + inQuotes(d));
}

FloorSymbol readSymbol(const std::string& key, const json& j,
                       const std::vector<FloorMaterial>& materials) {
    const std::string where = "symbols " + inQuotes(key) + ": ";
    // Rows are indexed byte by byte, so a character stored in several bytes would shift all
    // columns after it. The casts matter where char is signed: byte 200 would otherwise compare as
    // -56.
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) < 32 ||
        static_cast<unsigned char>(key[0]) > 126)
        fail(where + "a symbol is one printable character");
    if (!j.is_object()) fail(where + "expected an object, got " + detail::jsonKind(j));
    checkKeys(j, {"kind", "floor", "wall", "ceiling", "name", "ascend", "doorWidth", "doorHeight"},
              where);
    FloorSymbol s;
    s.symbol = key[0];
    if (!j.contains("kind")) fail(where + "kind: missing");
    s.kind = kindFromText(text(j, "kind", "", where), where);
    // Turns a material name into its index in `materials`, or -1 for none where the field is
    // optional. compileChecked relies on that -1 to leave out a ceiling.
    auto material = [&](const char* field, bool required) {
        const std::string name = text(j, field, "", where);
        if (name.empty()) {
            if (required) fail(where + field + ": missing (a material name)");
            return -1;
        }
        for (size_t i = 0; i < materials.size(); ++i)
            if (materials[i].name == name) return static_cast<int>(i);
        fail(where + field + ": no material named " + inQuotes(name));
    };
    // Each kind reads the materials its boxes need, and the other indices keep their defaults. An
    // open cell has no floor but may carry a ceiling; a doorway needs a floor to walk on and a
    // wall material for its lintel and jambs; stairs use the floor material for the drawn steps.
    switch (s.kind) {
        case CellKind::Floor:
            s.floorMaterial = material("floor", true);
            s.ceilingMaterial = material("ceiling", false);
            break;
        case CellKind::Wall:
            s.wallMaterial = material("wall", true);
            break;
        case CellKind::Doorway:
            s.floorMaterial = material("floor", true);
            s.wallMaterial = material("wall", true);
            break;
        case CellKind::Open:
            s.ceilingMaterial = material("ceiling", false);
            break;
        case CellKind::Stairs:
            s.floorMaterial = material("floor", true);
            if (!j.contains("ascend")) fail(where + "ascend: missing (north, east, south or west)");
            s.ascend = directionFromText(text(j, "ascend", "", where), where);
            break;
        case CellKind::Void:
            break;
    }
    // The name ends up on the boxes and is part of the merge key for floors: two symbols with the
    // same material and name join into one box, while different names keep them apart.
    s.name = text(j, "name", s.kind == CellKind::Stairs ? "Stairs" : "Floor", where);
    // Read with number(), not positive(), because 0 is a valid value: the door then takes the
    // whole width of its opening.
    s.doorWidth = number(j, "doorWidth", 0, where);
    if (s.doorWidth < 0) fail(where + "doorWidth: must not be negative");
    s.doorHeight = positive(j, "doorHeight", s.doorHeight, where);
    return s;
}

FloorStorey readStorey(size_t index, const json& j) {
    // Until the name is known, errors identify the storey by its place in the list, counted from
    // 0; after that they use the name.
    std::string where = "storeys item " + std::to_string(index) + ": ";
    if (!j.is_object()) fail(where + "expected an object, got " + detail::jsonKind(j));
    checkKeys(j, {"name", "baseY", "height", "rows"}, where);
    FloorStorey s;
    s.name = text(j, "name", "Storey" + std::to_string(index), where);
    where = "storey " + inQuotes(s.name) + ": ";
    s.baseY = number(j, "baseY", 0, where);
    s.height = positive(j, "height", s.height, where);
    if (!j.contains("rows") || !j["rows"].is_array() || j["rows"].empty())
        fail(where + "rows: expected a list of text rows");
    for (size_t r = 0; r < j["rows"].size(); ++r) {
        const json& row = j["rows"][r];
        if (!row.is_string())
            fail(where + "row " + std::to_string(r + 1) + ": expected text, got " +
                 detail::jsonKind(row));
        s.rows.push_back(row.get<std::string>());
        // The longest row sets the width: rows of 5, 8 and 6 characters give 8 columns. Shorter
        // rows are not padded, as cell() answers for the places past their end.
        s.columns = std::max(s.columns, static_cast<int>(s.rows.back().size()));
    }
    return s;
}

// The change of row and column for one cell of ascent. Row 0 is the north edge, so North gives
// (-1, 0) and East gives (0, 1).
void step(PlanDirection d, int& dr, int& dc) {
    dr = d == PlanDirection::North ? -1 : d == PlanDirection::South ? 1 : 0;
    dc = d == PlanDirection::East ? 1 : d == PlanDirection::West ? -1 : 0;
}

// The cells of one flight: the rectangle filled by the symbol's cells that touch (r, c).
struct Flight {
    int row0, col0, row1, col1;  // inclusive
};

// Flood fill over the four side neighbours that carry the same symbol, growing the bounding
// rectangle as it goes. `seen` belongs to the caller and is kept across calls, so the scan that
// follows starts no second flight from a cell already taken. Flights that touch need different
// symbols to stay separate.
Flight findFlight(const FloorPlanData& p, int s, int r, int c,
                  std::vector<std::vector<bool>>& seen) {
    const char ch = p.cell(s, r, c).symbol;
    Flight f{r, c, r, c};
    std::vector<std::pair<int, int>> stack{{r, c}};
    seen[r][c] = true;
    int count = 0;
    while (!stack.empty()) {
        auto [y, x] = stack.back();
        stack.pop_back();
        ++count;
        f.row0 = std::min(f.row0, y);
        f.row1 = std::max(f.row1, y);
        f.col0 = std::min(f.col0, x);
        f.col1 = std::max(f.col1, x);
        const int dy[4] = {-1, 1, 0, 0}, dx[4] = {0, 0, -1, 1};
        for (int k = 0; k < 4; ++k) {
            const int ny = y + dy[k], nx = x + dx[k];
            if (ny < 0 || nx < 0 || ny >= p.rowCount(s) || nx >= p.storeys[s].columns) continue;
            if (seen[ny][nx] || p.cell(s, ny, nx).symbol != ch) continue;
            // Marked when pushed, not when popped: a cell reachable from two sides would otherwise
            // be stacked twice and spoil the count.
            seen[ny][nx] = true;
            stack.push_back({ny, nx});
        }
    }
    // The rectangle is full exactly when its area equals the number of cells. An L of three cells
    // has a 2 by 2 rectangle, and 3 is not 4, so it fails.
    if (count != (f.row1 - f.row0 + 1) * (f.col1 - f.col0 + 1))
        fail(cellText(p.storeys[s], r, c) + ": the stairs '" + std::string(1, ch) +
             "' do not fill a rectangle");
    return f;
}

// Checks that a flight can be climbed: a storey above, open cells over the entire flight, and
// walkable cells at its head on the upper storey and at its foot on its own.
void checkStairs(const FloorPlanData& p, int s, const Flight& f) {
    const FloorStorey& st = p.storeys[s];
    const FloorSymbol& sym = p.cell(s, f.row0, f.col0);
    const int above = p.storeyAbove(s);
    if (above < 0)
        fail(cellText(st, f.row0, f.col0) + ": stairs need a storey above them to lead to");
    for (int r = f.row0; r <= f.row1; ++r)
        for (int c = f.col0; c <= f.col1; ++c)
            if (p.cell(above, r, c).kind != CellKind::Open)
                fail(cellText(p.storeys[above], r, c) +
                     ": must be open (kind \"open\") over the stairs of storey " +
                     inQuotes(st.name));
    int dr, dc;
    step(sym.ascend, dr, dc);
    for (int r = f.row0; r <= f.row1; ++r) {
        for (int c = f.col0; c <= f.col1; ++c) {
            // A step along one axis leaves the rectangle just at its leading edge. For a flight on
            // rows 2 to 4 that ascends north, only row 2 steps out, to row 1, and that cell is
            // looked up on the storey above.
            const int hr = r + dr, hc = c + dc;  // the next cell up the flight
            const bool topEdge = hr < f.row0 || hr > f.row1 || hc < f.col0 || hc > f.col1;
            if (topEdge && !p.walkable(above, hr, hc))
                fail(cellText(p.storeys[above], hr, hc) + ": the stairs of storey " +
                     inQuotes(st.name) + " lead here, but it is not walkable");
            // The same step backwards finds the foot: row 4 of that flight leads to row 5, on the
            // flight's own storey.
            const int lr = r - dr, lc = c - dc;
            const bool bottomEdge = lr < f.row0 || lr > f.row1 || lc < f.col0 || lc > f.col1;
            if (bottomEdge && !p.walkable(s, lr, lc))
                fail(cellText(st, lr, lc) + ": the foot of the stairs '" +
                     std::string(1, sym.symbol) + "' must be walkable");
        }
    }
}

// A doorway's wall runs along x or z: both neighbours along that axis are walls or more of the
// same doorway (one opening may span several cells).
bool wallOrSame(const FloorPlanData& p, int s, int r, int c, char symbol) {
    const FloorSymbol& n = p.cell(s, r, c);
    return n.kind == CellKind::Wall || n.symbol == symbol;
}

// In a row "#DD#", with # a wall and D a doorway, the left D sees a wall and another D, the right
// D the reverse, so both count as running along x.
bool doorwayAlongX(const FloorPlanData& p, int s, int r, int c) {
    const char ch = p.cell(s, r, c).symbol;
    return wallOrSame(p, s, r, c - 1, ch) && wallOrSame(p, s, r, c + 1, ch);
}

bool doorwayAlongZ(const FloorPlanData& p, int s, int r, int c) {
    const char ch = p.cell(s, r, c).symbol;
    return wallOrSame(p, s, r - 1, c, ch) && wallOrSame(p, s, r + 1, c, ch);
}

// The opening a doorway cell belongs to: the run of the same symbol along its wall.
struct Opening {
    int row, col, cells;
    bool alongX;
};

// Walks back to the first cell of the run, then counts forward. For an opening in columns 3 to 5,
// asking from column 4 gives col 3 and cells 3, so each cell of an opening yields the same answer.
// When the doorway does not run along x it is taken to run along z, which holds once checkDoorway
// has passed.
Opening openingAt(const FloorPlanData& p, int s, int r, int c) {
    const bool x = doorwayAlongX(p, s, r, c);
    const char ch = p.cell(s, r, c).symbol;
    const int dr = x ? 0 : 1, dc = x ? 1 : 0;
    int r0 = r, c0 = c;
    while (p.cell(s, r0 - dr, c0 - dc).symbol == ch) r0 -= dr, c0 -= dc;
    int n = 1;
    while (p.cell(s, r0 + n * dr, c0 + n * dc).symbol == ch) ++n;
    return Opening{r0, c0, n, x};
}

void checkDoorway(const FloorPlanData& p, int s, int r, int c) {
    const bool ew = doorwayAlongX(p, s, r, c);
    const bool ns = doorwayAlongZ(p, s, r, c);
    // Equal answers mean the direction is undecided: both false is a doorway without a pair of
    // walls, both true one that is closed in on all four sides.
    if (ew == ns)
        fail(cellText(p.storeys[s], r, c) +
             ": a doorway needs walls on exactly two opposite sides" +
             (ew ? " (it has walls all round)" : ""));
    const FloorSymbol& sym = p.cell(s, r, c);
    const Opening o = openingAt(p, s, r, c);
    // The small allowance keeps rounding from refusing a door exactly as wide as its cells.
    if (sym.doorWidth > o.cells * p.cellSize + 1e-4f)
        fail(cellText(p.storeys[s], r, c) + ": doorWidth " + detail::floatText(sym.doorWidth) +
             " is wider than its " + std::to_string(o.cells) + " doorway cells");
    // The lintel starts at doorHeight, so this keeps its lower edge beneath the underside of the
    // ceiling.
    if (sym.doorHeight >= p.storeys[s].height)
        fail(cellText(p.storeys[s], r, c) + ": doorHeight must be below the storey's height");
}

}  // namespace

// The first match wins. The pointer leads into `symbols` and holds until that vector changes.
const FloorSymbol* FloorPlanData::symbolFor(char c) const {
    for (auto& s : symbols)
        if (s.symbol == c) return &s;
    return nullptr;
}

// Answers for places outside the rows and past the end of a short row with one shared default
// symbol, so callers may probe the neighbours of an edge cell without testing bounds. A character
// with no symbol gets the same answer. The storey index is not checked.
const FloorSymbol& FloorPlanData::cell(int storey, int row, int column) const {
    static const FloorSymbol kVoid{};
    const FloorStorey& s = storeys[storey];
    if (row < 0 || column < 0 || row >= static_cast<int>(s.rows.size())) return kVoid;
    const std::string& line = s.rows[row];
    if (column >= static_cast<int>(line.size())) return kVoid;
    const FloorSymbol* sym = symbolFor(line[column]);
    return sym ? *sym : kVoid;
}

// Picks the lowest storey that stands strictly higher, whatever the order of the list: with baseY
// 0, 6 and 3, the storey above the first is the third. Returns -1 for the highest one.
int FloorPlanData::storeyAbove(int storey) const {
    int best = -1;
    for (int i = 0; i < static_cast<int>(storeys.size()); ++i)
        if (storeys[i].baseY > storeys[storey].baseY &&
            (best < 0 || storeys[i].baseY < storeys[best].baseY))
            best = i;
    return best;
}

// In plan space, on the floor's surface. With a cellSize of 2, row 1 and column 0 give x = 1 and z
// = -3.
Vec3 FloorPlanData::cellCentre(int storey, int row, int column) const {
    return Vec3((column + 0.5f) * cellSize, storeys[storey].baseY, -(row + 0.5f) * cellSize);
}

// The middle of the whole opening for a doorway, and the cell's own centre for other kinds. In an
// opening of three cells the result lies one cellSize past the first centre, whichever of its
// cells was asked for.
Vec3 FloorPlanData::passageCentre(int storey, int row, int column) const {
    if (cell(storey, row, column).kind != CellKind::Doorway) return cellCentre(storey, row, column);
    const Opening o = openingAt(*this, storey, row, column);
    const Vec3 first = cellCentre(storey, o.row, o.col);
    const float half = (o.cells - 1) * cellSize * 0.5f;
    return first + (o.alongX ? Vec3(half, 0, 0) : Vec3(0, 0, -half));
}

// Takes a point in plan space and ignores its height. std::floor is needed because a plain cast
// rounds towards zero: x = -0.3 would land in column 0 instead of -1. Both outputs are written
// even when the result is false, and true only means inside the storey's rectangle, so the cell
// may still be void.
bool FloorPlanData::cellAt(int storey, const Vec3& p, int& row, int& column) const {
    column = static_cast<int>(std::floor(p.x / cellSize));
    row = static_cast<int>(std::floor(-p.z / cellSize));
    return row >= 0 && column >= 0 && row < rowCount(storey) && column < storeys[storey].columns;
}

bool FloorPlanData::walkable(int storey, int row, int column) const {
    const CellKind k = cell(storey, row, column).kind;
    return k == CellKind::Floor || k == CellKind::Doorway || k == CellKind::Stairs;
}

// `out` is assigned only after all checks have passed, so a failed parse leaves it as it was;
// `error` is written only on failure.
bool FloorPlanData::parse(const nlohmann::json& j, FloorPlanData& out, std::string& error) {
    try {
        if (!j.is_object()) fail("expected an object, got " + detail::jsonKind(j));
        checkKeys(j,
                  {"cellSize", "floorThickness", "ceilingThickness", "stepHeight", "floorTag",
                   "floorLayer", "wallTag", "materials", "symbols", "storeys"},
                  "");
        FloorPlanData p;
        p.cellSize = positive(j, "cellSize", p.cellSize, "");
        p.floorThickness = positive(j, "floorThickness", p.floorThickness, "");
        p.ceilingThickness = positive(j, "ceilingThickness", p.ceilingThickness, "");
        p.stepHeight = positive(j, "stepHeight", p.stepHeight, "");
        p.floorTag = text(j, "floorTag", p.floorTag, "");
        p.wallTag = text(j, "wallTag", p.wallTag, "");
        if (j.contains("floorLayer")) {
            long long layer = 0;
            // The integer test comes first so that 3.0, which JSON stores as a floating-point
            // number, is refused.
            if (!j["floorLayer"].is_number_integer() || !jsonToWhole(j["floorLayer"], 0, 31, layer))
                fail("floorLayer: expected a whole number from 0 to 31");
            p.floorLayer = static_cast<int>(layer);
        }
        if (j.contains("materials")) {
            if (!j["materials"].is_object())
                fail("materials: expected an object of named materials");
            // nlohmann::json walks an object's keys in sorted order, so material indices follow
            // the names and not the order in the text.
            for (auto it = j["materials"].begin(); it != j["materials"].end(); ++it)
                p.materials.push_back(readMaterial(it.key(), it.value()));
        }
        if (!j.contains("symbols") || !j["symbols"].is_object())
            fail("symbols: expected an object of symbols");
        for (auto it = j["symbols"].begin(); it != j["symbols"].end(); ++it)
            p.symbols.push_back(readSymbol(it.key(), it.value(), p.materials));
        if (!j.contains("storeys") || !j["storeys"].is_array() || j["storeys"].empty())
            fail("storeys: expected a list of storeys");
        std::set<std::string> names;
        for (size_t i = 0; i < j["storeys"].size(); ++i) {
            p.storeys.push_back(readStorey(i, j["storeys"][i]));
            // Messages tell storeys apart by name, so a name may occur once. This covers the
            // default names too: an unnamed first storey is "Storey0".
            if (!names.insert(p.storeys.back().name).second)
                fail("storeys: two storeys are named " + inQuotes(p.storeys.back().name));
        }
        for (int s = 0; s < static_cast<int>(p.storeys.size()); ++s) {
            FloorStorey& st = p.storeys[s];
            // A space may stand for an empty cell without being defined; all other characters need
            // a symbol.
            for (int r = 0; r < p.rowCount(s); ++r)
                for (int c = 0; c < static_cast<int>(st.rows[r].size()); ++c)
                    if (st.rows[r][c] != ' ' && !p.symbolFor(st.rows[r][c]))
                        fail(cellText(st, r, c) + ": unknown symbol '" +
                             std::string(1, st.rows[r][c]) + "'");
            // storeyAbove compares strictly, so two storeys at one height would never see each
            // other and both would take the same storey as the one above.
            for (int o = 0; o < static_cast<int>(p.storeys.size()); ++o)
                if (o != s && p.storeys[o].baseY == st.baseY)
                    fail("storeys " + inQuotes(st.name) + " and " + inQuotes(p.storeys[o].name) +
                         " stand at the same baseY");
            // topY is where the walls and ceilings of a storey end. With baseY 0, height 2.5,
            // floorThickness 0.2 and the next storey at 3, it is 2.8, the underside of that
            // storey's floor. The highest storey adds ceilingThickness to its height instead.
            const int above = p.storeyAbove(s);
            st.topY = above >= 0 ? p.storeys[above].baseY - p.floorThickness
                                 : st.baseY + st.height + p.ceilingThickness;
            if (st.topY <= st.baseY + st.height)
                fail("storey " + inQuotes(st.name) + ": its height of " +
                     detail::floatText(st.height) + " reaches into the floor of storey " +
                     inQuotes(p.storeys[above].name) + " above it");
        }
        // A second pass, because stairs look at the storey above: by now all rows are read and
        // unknown symbols have been reported as such, instead of showing up as a missing floor.
        for (int s = 0; s < static_cast<int>(p.storeys.size()); ++s) {
            std::vector<std::vector<bool>> seen(p.rowCount(s),
                                                std::vector<bool>(p.storeys[s].columns, false));
            for (int r = 0; r < p.rowCount(s); ++r) {
                for (int c = 0; c < p.storeys[s].columns; ++c) {
                    const FloorSymbol& sym = p.cell(s, r, c);
                    if (sym.kind == CellKind::Doorway) checkDoorway(p, s, r, c);
                    if (sym.kind == CellKind::Stairs && !seen[r][c])
                        checkStairs(p, s, findFlight(p, s, r, c, seen));
                }
            }
        }
        out = std::move(p);
        return true;
    } catch (const PlanError& e) {
        error = e.message;
        return false;
    }
}

// ---- compiling ----

namespace {

struct Rect {
    int row0, col0, rows, cols;
};

// Greedy merge: the widest run from each free cell, grown down while whole rows match.
std::vector<std::pair<int, Rect>> mergeCells(const std::vector<std::vector<int>>& keys) {
    std::vector<std::pair<int, Rect>> out;
    const int h = static_cast<int>(keys.size());
    const int w = h ? static_cast<int>(keys[0].size()) : 0;
    std::vector<std::vector<bool>> used(h, std::vector<bool>(w, false));
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const int k = keys[r][c];
            if (k < 0 || used[r][c]) continue;
            int cols = 1;
            while (c + cols < w && keys[r][c + cols] == k && !used[r][c + cols]) ++cols;
            int rows = 1;
            for (;;) {
                if (r + rows >= h) break;
                bool whole = true;
                // A row joins only if all its cells under the run match and are free; one that
                // differs ends the growth, which keeps the result a rectangle.
                for (int x = c; x < c + cols && whole; ++x)
                    whole = keys[r + rows][x] == k && !used[r + rows][x];
                if (!whole) break;
                ++rows;
            }
            for (int y = r; y < r + rows; ++y)
                for (int x = c; x < c + cols; ++x) used[y][x] = true;
            out.push_back({k, Rect{r, c, rows, cols}});
        }
    }
    return out;
}

std::vector<PlanBox> compileChecked(const FloorPlanData& p);

}  // namespace

// A PlanError leaves the caller with an empty list, never with part of a level.
std::vector<PlanBox> compileFloorPlan(const FloorPlanData& p) {
    try {
        return compileChecked(p);
    } catch (const PlanError& e) {
        // Only a plan put together in code, not read through parse(), gets here.
        Log::warning("Floor plan not built: ", e.message);
        return {};
    }
}

namespace {

std::vector<PlanBox> compileChecked(const FloorPlanData& p) {
    std::vector<PlanBox> boxes;
    const float cs = p.cellSize;
    for (int s = 0; s < static_cast<int>(p.storeys.size()); ++s) {
        const FloorStorey& st = p.storeys[s];
        const int h = p.rowCount(s), w = st.columns;
        const float floorBottom = st.baseY - p.floorThickness;
        const float ceilingBottom = st.baseY + st.height;

        // Box over a rectangle of cells between two heights.
        auto slab = [&](PlanBox::Part part, const Rect& rc, float y0, float y1, int material,
                        const std::string& name) {
            PlanBox b;
            b.part = part;
            b.storey = s;
            b.material = material;
            b.name = name;
            // Centre of the rectangle, with z negated because rows grow towards -z. Columns 2 to 4
            // at a cellSize of 1 have col0 2 and cols 3, so x is 3.5.
            b.centre = Vec3((rc.col0 + rc.cols * 0.5f) * cs, (y0 + y1) * 0.5f,
                            -(rc.row0 + rc.rows * 0.5f) * cs);
            b.size = Vec3(rc.cols * cs, y1 - y0, rc.rows * cs);
            b.cells = rc.rows * rc.cols;
            boxes.push_back(std::move(b));
        };

        // Merge keys: one per distinct (material, name) of each part.
        std::vector<std::pair<int, std::string>> keyInfo;
        // Returns a small index into keyInfo, adding the pair when it is new. Floors, ceilings and
        // walls of a storey share the list but have separate grids, so a shared index cannot merge
        // different parts.
        auto keyOf = [&](int material, const std::string& name) {
            for (size_t i = 0; i < keyInfo.size(); ++i)
                if (keyInfo[i].first == material && keyInfo[i].second == name)
                    return static_cast<int>(i);
            keyInfo.push_back({material, name});
            return static_cast<int>(keyInfo.size() - 1);
        };
        std::vector<std::vector<int>> floors(h, std::vector<int>(w, -1)), ceilings = floors,
                                                                          walls = floors;
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                const FloorSymbol& sym = p.cell(s, r, c);
                // Stairs get no floor slab, as their steps are solid down to the slab's underside.
                if (sym.kind == CellKind::Floor || sym.kind == CellKind::Doorway)
                    floors[r][c] = keyOf(sym.floorMaterial, sym.name);
                if ((sym.kind == CellKind::Floor || sym.kind == CellKind::Open) &&
                    sym.ceilingMaterial >= 0)
                    ceilings[r][c] = keyOf(sym.ceilingMaterial, "Ceiling");
                if (sym.kind == CellKind::Wall) walls[r][c] = keyOf(sym.wallMaterial, "Wall");
            }
        }
        for (auto& [k, rc] : mergeCells(floors))
            slab(PlanBox::Part::Floor, rc, floorBottom, st.baseY, keyInfo[k].first,
                 keyInfo[k].second);
        for (auto& [k, rc] : mergeCells(ceilings))
            slab(PlanBox::Part::Ceiling, rc, ceilingBottom, st.topY, keyInfo[k].first, "Ceiling");
        // Walls reach from the underside of the floor to topY, so they close the edges of the
        // floor and ceiling slabs and meet the walls of the next storey without a gap.
        for (auto& [k, rc] : mergeCells(walls))
            slab(PlanBox::Part::Wall, rc, floorBottom, st.topY, keyInfo[k].first, "Wall");

        std::vector<std::vector<bool>> seen(h, std::vector<bool>(w, false));
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < w; ++c) {
                const FloorSymbol& sym = p.cell(s, r, c);
                if (sym.kind == CellKind::Doorway) {
                    const Opening o = openingAt(p, s, r, c);
                    if (o.row != r || o.col != c) continue;  // built with the opening's first cell
                    // The lintel spans the opening; jambs fill what the door leaves at both ends.
                    const float lintel = st.baseY + sym.doorHeight;
                    const Rect span = o.alongX ? Rect{r, c, 1, o.cells} : Rect{r, c, o.cells, 1};
                    slab(PlanBox::Part::Lintel, span, lintel, st.topY, sym.wallMaterial, "Wall");
                    const float runLength = o.cells * cs;
                    const float door = sym.doorWidth > 0 ? sym.doorWidth : runLength;
                    // What the door leaves is split evenly. Two cells of size 1 with a doorWidth
                    // of 1.2 leave 0.8, so each jamb is 0.4 wide, with centres 0.2 and 1.8 along
                    // the opening. A doorWidth of 0 gives no jambs.
                    const float jamb = (runLength - door) * 0.5f;
                    if (jamb > 1e-4f) {
                        const Vec3 first = p.cellCentre(s, r, c);
                        const Vec3 along = o.alongX ? Vec3(1, 0, 0) : Vec3(0, 0, -1);
                        const Vec3 start = first - along * (cs * 0.5f);  // the opening's first edge
                        for (int end = 0; end < 2; ++end) {
                            PlanBox b;
                            b.part = PlanBox::Part::Jamb;
                            b.storey = s;
                            b.material = sym.wallMaterial;
                            b.name = "Wall";
                            const float at = end == 0 ? jamb * 0.5f : runLength - jamb * 0.5f;
                            b.centre = start + along * at;
                            // Jambs stop where the lintel begins, since the lintel already spans
                            // the full opening.
                            b.centre.y = (floorBottom + lintel) * 0.5f;
                            b.size = o.alongX ? Vec3(jamb, lintel - floorBottom, cs)
                                              : Vec3(cs, lintel - floorBottom, jamb);
                            boxes.push_back(std::move(b));
                        }
                    }
                    continue;
                }
                if (sym.kind != CellKind::Stairs || seen[r][c]) continue;
                const Flight f = findFlight(p, s, r, c, seen);
                const float rise = p.storeys[p.storeyAbove(s)].baseY - st.baseY;
                int dr, dc;
                step(sym.ascend, dr, dc);
                // Plan-space rectangle of the flight and its ascent along a unit axis.
                const float x0 = f.col0 * cs, x1 = (f.col1 + 1) * cs;
                // Rows grow towards -z, so the last row gives the smaller z, and z0 stays below
                // z1.
                const float z0 = -(f.row1 + 1) * cs, z1 = -f.row0 * cs;
                // The row step is negated to turn it into a z direction: North has dr = -1 and
                // climbs towards +z.
                const Vec3 ascent(static_cast<float>(dc), 0, static_cast<float>(-dr));
                const bool alongX = dc != 0;
                const float length = alongX ? x1 - x0 : z1 - z0;
                const float width = alongX ? z1 - z0 : x1 - x0;
                const Vec3 mid((x0 + x1) * 0.5f, st.baseY, (z0 + z1) * 0.5f);
                const Vec3 low = mid - ascent * (length * 0.5f);

                // Walked on: a ramp whose top runs from the foot of the flight to its head.
                const float thickness = 0.2f;
                // Both points lie on the walking surface: the first at this storey's floor height,
                // the second at that of the storey above.
                const Vec3 top0 = low, top1 = low + ascent * length + Vec3(0, rise, 0);
                const Vec3 slope = glm::normalize(top1 - top0);
                const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), ascent));
                const Vec3 normal = glm::normalize(glm::cross(slope, side));
                PlanBox ramp;
                ramp.part = PlanBox::Part::Ramp;
                ramp.storey = s;
                ramp.name = sym.name;
                ramp.renderer = false;
                // The box is moved down along its normal by half its thickness, so that its upper
                // face, not its middle, runs through top0 and top1.
                ramp.centre =
                    (top0 + top1) * 0.5f - (normal.y > 0 ? normal : -normal) * (thickness * 0.5f);
                // The z side follows the slope and is longer than the flight on the plan: a length
                // of 4 with a rise of 3 gives 5.
                ramp.size = Vec3(width, thickness, glm::length(top1 - top0));
                ramp.rotation = lookRotation(slope, normal.y > 0 ? normal : -normal);
                ramp.cells = (f.row1 - f.row0 + 1) * (f.col1 - f.col0 + 1);
                boxes.push_back(std::move(ramp));

                // Seen: solid steps, each a block from the floor slab up to its tread.
                PlanBox steps;
                steps.part = PlanBox::Part::Steps;
                steps.storey = s;
                steps.material = sym.floorMaterial;
                steps.name = "Steps";
                steps.collider = false;
                steps.centre = mid;
                // Rounds up so that no step is higher than stepHeight, apart from a tiny
                // allowance: a rise of 3 at 0.25 gives 12 steps, and 3.1 gives 13. The 1e-4 keeps
                // rounding from adding a step to an exact fit.
                const int n = std::max(1, static_cast<int>(std::ceil(rise / p.stepHeight - 1e-4f)));
                const float tread = length / n;
                for (int i = 0; i < n; ++i) {
                    // The last step, i = n - 1, has its top at the full rise, level with the upper
                    // floor.
                    const float top = st.baseY + rise * (i + 1) / n;
                    const Vec3 at = low + ascent * (tread * (i + 0.5f));
                    const Vec3 centre(at.x, (floorBottom + top) * 0.5f, at.z);
                    const Vec3 size = alongX ? Vec3(tread, top - floorBottom, width)
                                             : Vec3(width, top - floorBottom, tread);
                    // Each step's centre is in plan space, like those of the boxes, and not
                    // relative to steps.centre.
                    steps.steps.push_back({centre, size});
                }
                boxes.push_back(std::move(steps));
            }
        }
    }
    return boxes;
}

}  // namespace

}  // namespace engine
