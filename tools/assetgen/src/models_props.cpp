// Dressing for the three levels, each taking its look from the atlas "props"
// (textures_props.cpp): the house cellar's barrels, jar shelves, sheeted furniture and boiler;
// the prison's cots, buckets, chains, valves and guard desk; the vault's coffins, urns, bone
// piles, candles and gates. Sizes are in metres, standing on y = 0.
#include "recipes.h"
#include "shapes.h"

namespace assetgen::recipes {
namespace {

using mesh::Mesh;
using mesh::Model;
using mesh::Region;
using mesh::Ring;
using mesh::V3;

// Regions of the props atlas: a 4 × 2 grid (its limestone cell, bottom left, is unused yet).
constexpr Region kWood{0.0, 0.0, 0.25, 0.5};
constexpr Region kIron{0.25, 0.0, 0.5, 0.5};
constexpr Region kCloth{0.5, 0.0, 0.75, 0.5};
constexpr Region kGlaze{0.75, 0.0, 1.0, 0.5};
constexpr Region kBone{0.25, 0.5, 0.5, 1.0};
constexpr Region kWax{0.5, 0.5, 0.75, 1.0};
constexpr Region kMarble{0.75, 0.5, 1.0, 1.0};

Ring ring(double y, double r, double v) {
    Ring g;
    g.centre = {0, y, 0};
    g.rx = g.rz = r;
    g.v = v;
    return g;
}

// A turned shape from (height, radius) stations, bottom up.
void lathe(Mesh& m, V3 at, const std::vector<std::array<double, 2>>& s, int segments, Region r, bool top = true) {
    std::vector<Ring> rings;
    for (size_t k = 0; k < s.size(); ++k) {
        Ring g = ring(s[k][0], s[k][1], fm::mix(r.v1, r.v0, double(k) / double(s.size() - 1)));
        g.centre = g.centre + at;
        rings.push_back(g);
    }
    mesh::loft(m, rings, segments, r.u0, r.u1, true, top);
}

Model barrel(Rng&) {
    Model m;
    lathe(m.mesh, {}, {{{0, 0.25}, {0.2, 0.285}, {0.42, 0.3}, {0.64, 0.285}, {0.84, 0.25}}}, 20, kWood);
    for (double y : {0.08, 0.3, 0.54, 0.76})
        lathe(m.mesh, {0, y, 0}, {{{0, 0.272 + 0.03 * (y > 0.2 && y < 0.6)}, {0.035, 0.275 + 0.03 * (y > 0.2 && y < 0.6)}}}, 20, kIron, false);
    m.mesh.smoothNormals();
    return m;
}

Model jarShelf(Rng& rng) {
    Model m;
    // Four boards on two sides, 1.0 wide, 0.35 deep, 1.8 tall.
    for (double x : {-0.5, 0.48}) mesh::box(m.mesh, {x, 0, -0.17}, {x + 0.03, 1.8, 0.17}, kWood);
    for (int k = 0; k < 4; ++k) {
        const double y = 0.15 + k * 0.52;
        mesh::box(m.mesh, {-0.5, y, -0.17}, {0.51, y + 0.025, 0.17}, kWood);
        // Jars of preserves and dust, leaning, some fallen.
        for (double x = -0.42; x < 0.42; x += rng.range(0.11, 0.2)) {
            if (rng.chance(0.2)) continue;
            const double h = rng.range(0.12, 0.26), r = rng.range(0.04, 0.065);
            lathe(m.mesh, {x, y + 0.025, rng.range(-0.08, 0.08)},
                  {{{0, r * 0.9}, {h * 0.15, r}, {h * 0.75, r}, {h * 0.88, r * 0.7}, {h, r * 0.72}}}, 10, kGlaze);
        }
    }
    m.mesh.smoothNormals();
    return m;
}

// A chair or cabinet under a dust sheet: a draped box, the cloth hanging in folds to the floor.
Model sheeted(Rng& rng) {
    Model m;
    std::vector<Ring> rings;
    const double ys[] = {0.0, 0.3, 0.6, 0.85, 0.95, 1.02};
    const double rx[] = {0.48, 0.45, 0.43, 0.42, 0.36, 0.1};
    const double rz[] = {0.42, 0.38, 0.35, 0.33, 0.28, 0.08};
    for (int k = 0; k < 6; ++k) {
        Ring g = ring(ys[k], 1, fm::mix(kCloth.v1, kCloth.v0, k / 5.0));
        g.rx = rx[k];
        g.rz = rz[k];
        rings.push_back(g);
    }
    const auto first = std::uint32_t(m.mesh.verts.size());
    mesh::loft(m.mesh, rings, 28, kCloth.u0, kCloth.u1, false, true);
    // Folds and a ragged hem lifted off the floor here and there.
    for (size_t k = first; k < m.mesh.verts.size(); ++k) {
        auto& v = m.mesh.verts[k];
        const double a = fm::atan2(v.p.x, v.p.z) / fm::kTwoPi;
        const double fold = 1 + (1 - v.p.y) * 0.06 * fm::sinTurns(a * 11);
        v.p.x *= fold;
        v.p.z *= fold;
        if (v.p.y < 0.01) v.p.y = 0.02 * rng.uniform();
    }
    m.mesh.smoothNormals();
    return m;
}

Model boiler(Rng&) {
    Model m;
    lathe(m.mesh, {}, {{{0, 0.4}, {0.1, 0.42}, {1.3, 0.42}, {1.45, 0.36}, {1.55, 0.2}}}, 24, kIron);
    mesh::box(m.mesh, {-0.18, 0.2, 0.38}, {0.18, 0.48, 0.46}, kIron);  // firebox door
    mesh::cylinder(m.mesh, {0, 1.5, 0}, 0.9, 0.08, 12, kIron);           // flue
    for (double y : {0.4, 0.8, 1.2}) lathe(m.mesh, {0, y, 0}, {{{0, 0.435}, {0.04, 0.435}}}, 24, kIron, false);
    mesh::cylinder(m.mesh, {0.3, 1.0, 0.3}, 0.12, 0.07, 10, kGlaze);  // gauge
    m.mesh.smoothNormals();
    return m;
}

Model cot(Rng&) {
    Model m;
    for (double x : {-0.38, 0.38})
        for (double z : {-0.95, 0.95}) mesh::box(m.mesh, {x - 0.02, 0, z - 0.02}, {x + 0.02, 0.45, z + 0.02}, kIron);
    for (double x : {-0.38, 0.38}) mesh::box(m.mesh, {x - 0.02, 0.38, -0.97}, {x + 0.02, 0.42, 0.97}, kIron);
    mesh::box(m.mesh, {-0.36, 0.42, -0.93}, {0.36, 0.52, 0.93}, kCloth);  // stained mattress
    mesh::box(m.mesh, {-0.25, 0.52, 0.65}, {0.25, 0.6, 0.88}, kCloth);    // pillow
    m.mesh.smoothNormals();
    return m;
}

Model bucket(Rng&) {
    Model m;
    lathe(m.mesh, {}, {{{0, 0.13}, {0.02, 0.135}, {0.3, 0.16}, {0.31, 0.165}}}, 16, kIron, false);
    lathe(m.mesh, {0, 0.02, 0}, {{{0, 0.12}, {0.001, 0.001}}}, 16, kIron, false);
    mesh::torus(m.mesh, {0, 0.3, 0}, 0.16, 0.005, 16, 4, kIron);
    m.mesh.smoothNormals();
    return m;
}

// A chain hanging 1.2 m from its top at y = 1.2, links alternating their planes.
Model chain(Rng&) {
    Model m;
    for (int k = 0; k < 16; ++k) {
        const auto from = std::uint32_t(m.mesh.verts.size());
        mesh::torus(m.mesh, {0, 0, 0}, 0.035, 0.008, 10, 4, kIron);
        for (size_t i = from; i < m.mesh.verts.size(); ++i) {
            auto& p = m.mesh.verts[i].p;
            p = V3{p.x * 0.8, p.y * 1.3, p.z};  // oval links
            if (k % 2) p = V3{p.z, p.y, p.x};
            p.y += 1.2 - k * 0.075;
        }
    }
    m.mesh.smoothNormals();
    return m;
}

// Pipes along a wall: two runs 2 m long at heights 1.9 and 2.2, a valve wheel on a drop.
Model pipesValve(Rng&) {
    Model m;
    for (double y : {1.9, 2.2}) {
        const auto from = std::uint32_t(m.mesh.verts.size());
        mesh::cylinder(m.mesh, {0, -1, 0}, 2, y > 2 ? 0.05 : 0.07, 12, kIron);
        for (size_t i = from; i < m.mesh.verts.size(); ++i) {
            auto& p = m.mesh.verts[i].p;
            p = V3{p.y, y + p.x, p.z};
        }
        for (double x : {-0.8, 0.0, 0.8}) {
            const auto ring0 = std::uint32_t(m.mesh.verts.size());
            mesh::cylinder(m.mesh, {0, -0.03, 0}, 0.06, y > 2 ? 0.07 : 0.09, 12, kIron);
            for (size_t i = ring0; i < m.mesh.verts.size(); ++i) {
                auto& p = m.mesh.verts[i].p;
                p = V3{x + p.y, y + p.x, p.z};
            }
        }
    }
    mesh::cylinder(m.mesh, {0.4, 1.3, 0}, 0.6, 0.04, 10, kIron);
    const auto from = std::uint32_t(m.mesh.verts.size());
    mesh::torus(m.mesh, {0, 0, 0}, 0.14, 0.014, 20, 6, kIron);
    for (int s = 0; s < 3; ++s) mesh::box(m.mesh, {-0.14, -0.008, -0.008}, {0.14, 0.008, 0.008}, kIron);
    for (size_t i = from; i < m.mesh.verts.size(); ++i) {
        auto& p = m.mesh.verts[i].p;
        p = V3{0.4 + p.x, 1.35 + p.z, 0.12 + p.y};
    }
    m.mesh.smoothNormals();
    return m;
}

Model guardDesk(Rng& rng) {
    Model m;
    mesh::box(m.mesh, {-0.7, 0.72, -0.4}, {0.7, 0.77, 0.4}, kWood);
    for (double x : {-0.65, 0.6}) mesh::box(m.mesh, {x, 0, -0.36}, {x + 0.05, 0.72, 0.36}, kWood);
    mesh::box(m.mesh, {0.1, 0.1, -0.36}, {0.6, 0.7, 0.3}, kWood);  // drawers
    // A ledger, a lamp and a tin mug on top.
    mesh::turnedBox(m.mesh, {-0.2, 0.79, 0}, {0.16, 0.02, 0.22}, rng.range(-20, 20), kCloth);
    lathe(m.mesh, {0.45, 0.77, 0.1}, {{{0, 0.08}, {0.02, 0.02}, {0.3, 0.015}, {0.32, 0.1}, {0.42, 0.03}}}, 12, kIron);
    lathe(m.mesh, {0.2, 0.77, -0.2}, {{{0, 0.04}, {0.1, 0.042}}}, 10, kIron);
    // The chair pushed back.
    mesh::box(m.mesh, {-0.22, 0.45, -0.95}, {0.22, 0.49, -0.55}, kWood);
    for (double x : {-0.2, 0.17})
        for (double z : {-0.93, -0.58}) mesh::box(m.mesh, {x, 0, z}, {x + 0.03, 0.45, z + 0.03}, kWood);
    mesh::box(m.mesh, {-0.22, 0.49, -0.97}, {0.22, 0.95, -0.93}, kWood);
    m.mesh.smoothNormals();
    return m;
}

// A coffin 2 m long on its trestles, lid slid aside.
Model coffin(Rng&) {
    Model m;
    auto hexagon = [&](double y0, double y1, double lift, Region r) {
        // The coffin's plan: narrow at the feet, widest at the shoulders.
        const double zs[] = {-1.0, 0.45, 1.0}, hw[] = {0.2, 0.34, 0.26};
        for (int k = 0; k < 2; ++k)
            mesh::box(m.mesh, {-hw[k + 1] * 0.5 - hw[k] * 0.5, y0 + lift, zs[k]}, {hw[k + 1] * 0.5 + hw[k] * 0.5, y1 + lift, zs[k + 1]}, r);
    };
    hexagon(0.45, 0.85, 0, kWood);
    const auto from = std::uint32_t(m.mesh.verts.size());
    hexagon(0.85, 0.9, 0, kWood);
    mesh::place(m.mesh, from, {0, 0.9, 0}, 12, {0.18, 0.0, 0.1});
    for (double z : {-0.7, 0.6}) {
        mesh::box(m.mesh, {-0.35, 0.38, z - 0.04}, {0.35, 0.45, z + 0.04}, kWood);
        for (double x : {-0.32, 0.28}) mesh::box(m.mesh, {x, 0, z - 0.03}, {x + 0.04, 0.38, z + 0.03}, kWood);
    }
    for (double z : {-0.5, 0.1, 0.7}) mesh::box(m.mesh, {-0.37, 0.6, z - 0.05}, {0.37, 0.64, z + 0.05}, kIron);
    m.mesh.smoothNormals();
    return m;
}

Model urn(Rng&) {
    Model m;
    lathe(m.mesh, {}, {{{0, 0.09}, {0.04, 0.1}, {0.06, 0.06}, {0.2, 0.16}, {0.34, 0.15}, {0.44, 0.07}, {0.5, 0.08}, {0.53, 0.05}}}, 18, kMarble);
    m.mesh.smoothNormals();
    return m;
}

// Skulls and long bones heaped in a corner.
Model bonePile(Rng& rng) {
    Model m;
    for (int k = 0; k < 22; ++k) {
        const double a = rng.uniform(), r = 0.45 * std::sqrt(rng.uniform());
        const double x = r * fm::cosTurns(a), z = r * fm::sinTurns(a), y = 0.28 * (1 - r / 0.45) * rng.uniform();
        const auto from = std::uint32_t(m.mesh.verts.size());
        mesh::cylinder(m.mesh, {0, -0.2, 0}, 0.4, 0.018, 6, kBone);
        mesh::ellipsoid(m.mesh, {0, -0.2, 0}, {0.03, 0.03, 0.03}, 6, 4, kBone);
        mesh::ellipsoid(m.mesh, {0, 0.2, 0}, {0.03, 0.03, 0.03}, 6, 4, kBone);
        for (size_t i = from; i < m.mesh.verts.size(); ++i) {
            auto& p = m.mesh.verts[i].p;
            p = V3{p.y, p.x, p.z};  // lying down
        }
        mesh::place(m.mesh, from, {0, 0, 0}, rng.range(0, 360), {x, y + 0.02, z});
    }
    for (int k = 0; k < 5; ++k) {
        const double a = rng.uniform(), r = 0.3 * rng.uniform();
        const V3 c{r * fm::cosTurns(a), 0.09 + 0.2 * (1 - r / 0.3) * rng.uniform(), r * fm::sinTurns(a)};
        const auto from = std::uint32_t(m.mesh.verts.size());
        mesh::ellipsoid(m.mesh, {0, 0, 0}, {0.075, 0.085, 0.095}, 12, 8, kBone);
        mesh::ellipsoid(m.mesh, {0, -0.055, 0.045}, {0.05, 0.03, 0.045}, 8, 5, kBone);  // jaw
        mesh::place(m.mesh, from, {0, 0, 0}, rng.range(0, 360), c);
    }
    m.mesh.smoothNormals();
    return m;
}

// Three candles burned down to different heights in their own wax on a stone ledge.
Model candles(Rng& rng) {
    Model m;
    lathe(m.mesh, {}, {{{0, 0.16}, {0.012, 0.13}, {0.02, 0.06}}}, 18, kWax);  // the pool of wax
    for (int k = 0; k < 3; ++k) {
        const double x = (k - 1) * 0.07, h = rng.range(0.08, 0.26), r = rng.range(0.018, 0.026);
        lathe(m.mesh, {x, 0.0, rng.range(-0.03, 0.03)}, {{{0, r * 1.5}, {0.015, r * 1.1}, {h, r}, {h + 0.008, r * 0.7}}}, 10, kWax);
        for (int d = 0; d < 3; ++d) {
            const double a = rng.uniform();
            mesh::ellipsoid(m.mesh, {x + r * fm::cosTurns(a), h * rng.range(0.4, 0.9), r * fm::sinTurns(a)}, {0.006, 0.03, 0.006}, 6, 4, kWax);
        }
        mesh::box(m.mesh, {x - 0.002, h, -0.002}, {x + 0.002, h + 0.02, 0.002}, kIron);  // wick
    }
    m.mesh.smoothNormals();
    return m;
}

// A wrought-iron gate 1.6 wide and 2.4 tall, bars with spear heads between two rails.
Model ironGate(Rng&) {
    Model m;
    for (double y : {0.15, 1.2, 2.2}) mesh::box(m.mesh, {-0.8, y - 0.03, -0.025}, {0.8, y + 0.03, 0.025}, kIron);
    for (int k = 0; k <= 10; ++k) {
        const double x = -0.75 + k * 0.15;
        mesh::cylinder(m.mesh, {x, 0, 0}, 2.3, 0.014, 8, kIron);
        lathe(m.mesh, {x, 2.3, 0}, {{{0, 0.014}, {0.02, 0.03}, {0.1, 0.001}}}, 8, kIron, false);
    }
    // Scrolls between the rails.
    for (int k = 0; k < 5; ++k) mesh::torus(m.mesh, {-0.6 + k * 0.3, 1.7, 0}, 0.1, 0.01, 16, 4, kIron);
    m.mesh.smoothNormals();
    return m;
}

}  // namespace

void addPropModels(std::vector<ModelRecipe>& out) {
    out.push_back({"barrel", barrel});
    out.push_back({"jar_shelf", jarShelf});
    out.push_back({"sheeted_furniture", sheeted});
    out.push_back({"boiler", boiler});
    out.push_back({"cot", cot});
    out.push_back({"bucket", bucket});
    out.push_back({"chain", chain});
    out.push_back({"pipes_valve", pipesValve});
    out.push_back({"guard_desk", guardDesk});
    out.push_back({"coffin", coffin});
    out.push_back({"urn", urn});
    out.push_back({"bone_pile", bonePile});
    out.push_back({"candles", candles});
    out.push_back({"iron_gate", ironGate});
}

}  // namespace assetgen::recipes
