// The items the player collects: an old leather-bound book and a wrought skeleton key. Both
// take their look from the atlas "items" (textures_props.cpp).
#include "recipes.h"
#include "shapes.h"

namespace assetgen::recipes {
namespace {

using mesh::Model;
using mesh::Region;
using mesh::V3;

// Regions of the items atlas.
constexpr Region kLeather{0.0, 0.0, 0.5, 1.0};
constexpr Region kPages{0.5, 0.0, 1.0, 0.5};
constexpr Region kBrass{0.5, 0.5, 1.0, 1.0};

// 0.28 wide, 0.36 tall, 0.08 thick, centred; the spine on the -x edge.
Model book(Rng& rng) {
    Model m;
    const double w = 0.14, h = 0.18, board = 0.006, thick = 0.04;
    // Covers overhang the pages a little and warp: each board tilts a few millimetres.
    const double warp = rng.range(0.001, 0.003);
    mesh::box(m.mesh, {-w, -h, thick - board}, {w, h, thick + warp}, kLeather);
    mesh::box(m.mesh, {-w, -h, -thick - warp}, {w, h, -thick + board}, kLeather);
    // The pages, set in from the boards' edges, their edges striped.
    mesh::box(m.mesh, {-w + 0.004, -h + 0.007, -thick + board}, {w - 0.007, h - 0.007, thick - board}, kPages);
    // A rounded spine with raised bands across it.
    std::vector<mesh::Ring> rings;
    for (int k = 0; k <= 12; ++k) {
        const double y = -h + 2 * h * k / 12.0;
        const bool band = k == 3 || k == 5 || k == 7 || k == 9;
        mesh::Ring r;
        r.centre = {-w + 0.004, y, 0};
        r.rx = band ? 0.014 : 0.011;
        r.rz = thick + 0.002;
        r.v = fm::mix(kLeather.v1, kLeather.v0, double(k) / 12.0);
        rings.push_back(r);
    }
    mesh::loft(m.mesh, rings, 16, kLeather.u0, kLeather.u0 + 0.12, true, true);
    // Metal corner caps on the front board.
    for (double sy : {-1.0, 1.0})
        mesh::box(m.mesh, {w - 0.025, sy > 0 ? h - 0.025 : -h - 0.002, thick - board - 0.001},
                  {w + 0.002, sy > 0 ? h + 0.002 : -h + 0.025, thick + warp + 0.002}, kBrass);
    m.mesh.smoothNormals();
    return m;
}

// 0.32 long along y, centred: the bow at the top, the bit at the bottom.
Model key(Rng&) {
    Model m;
    mesh::torus(m.mesh, {0, 0.115, 0}, 0.042, 0.009, 24, 8, kBrass);
    // A smaller ring inside the bow, as a trefoil's centre.
    mesh::torus(m.mesh, {0, 0.115, 0}, 0.016, 0.005, 16, 6, kBrass);
    for (int k = 0; k < 3; ++k) {
        const double a = k / 3.0 + 0.25;
        mesh::box(m.mesh, {0.028 * fm::cosTurns(a) - 0.004, 0.115 + 0.028 * fm::sinTurns(a) - 0.004, -0.004},
                  {0.028 * fm::cosTurns(a) + 0.004, 0.115 + 0.028 * fm::sinTurns(a) + 0.004, 0.004}, kBrass);
    }
    // Collar rings and the shaft.
    mesh::cylinder(m.mesh, {0, 0.055, 0}, 0.022, 0.015, 12, kBrass);
    mesh::cylinder(m.mesh, {0, 0.03, 0}, 0.01, 0.013, 12, kBrass);
    mesh::cylinder(m.mesh, {0, -0.16, 0}, 0.2, 0.009, 10, kBrass);
    // The bit: a flag with wards cut into it (left as teeth of two lengths).
    mesh::box(m.mesh, {0.008, -0.155, -0.004}, {0.03, -0.1, 0.004}, kBrass);
    mesh::box(m.mesh, {0.03, -0.155, -0.004}, {0.052, -0.14, 0.004}, kBrass);
    mesh::box(m.mesh, {0.03, -0.128, -0.004}, {0.046, -0.112, 0.004}, kBrass);
    mesh::box(m.mesh, {0.03, -0.104, -0.004}, {0.052, -0.1, 0.004}, kBrass);
    m.mesh.smoothNormals();
    return m;
}

}  // namespace

void addItemModels(std::vector<ModelRecipe>& out) {
    out.push_back({"book", book});
    out.push_back({"key", key});
}

}  // namespace assetgen::recipes
