// Vorrelle: a thin girl 1.6 m tall in a long torn dress, long black hair hanging over a pale
// sculpted face, bare hands and feet; 27 joints and the clips of everything she does. Her look
// comes from the atlas "vorrelle_skin" (textures_props.cpp): the face, her skin, the dress and
// the hair each have a region of it.
#include <cmath>

#include "recipes.h"
#include "shapes.h"

namespace assetgen::recipes {
namespace {

using mesh::blend;
using mesh::Clip;
using mesh::Mesh;
using mesh::Model;
using mesh::Region;
using mesh::rigid;
using mesh::Ring;
using mesh::V3;
using mesh::Weights;

// Regions of the atlas.
constexpr Region kFace{0.0, 0.0, 0.5, 0.5};
// The four regions fill the unit square without overlapping, so widening one takes room from its
// neighbour.
constexpr Region kSkin{0.5, 0.0, 1.0, 0.5};
constexpr Region kDress{0.0, 0.5, 0.75, 1.0};
constexpr Region kHair{0.75, 0.5, 1.0, 1.0};

// The values index skeleton(), the weights and the clip channels alike. Code also counts on
// neighbours (thigh + 1 is the shin, upper - 1 the shoulder), so a joint cannot be slipped into a
// limb's run.
enum J {
    Hips, Spine, Chest, Neck, Head,
    ShoulderL, UpperArmL, ForearmL, HandL,
    ShoulderR, UpperArmR, ForearmR, HandR,
    ThighL, ShinL, FootL, ThighR, ShinR, FootR,
    SkirtF, SkirtB, SkirtL, SkirtR, SleeveL, SleeveR, HairF, HairB,
    kJoints
};

// Entries must follow the order of J, and a parent must precede its children or writeGlb throws.
// Heads are places in the model's space, not offsets: Spine at 1.06 on Hips at 0.92 is written as
// an offset of 0.14.
std::vector<mesh::Joint> skeleton() {
    auto j = [](const char* n, int p, V3 h) { return mesh::Joint{n, p, h}; };
    return {
        j("Hips", -1, {0, 0.92, 0}), j("Spine", Hips, {0, 1.06, -0.005}), j("Chest", Spine, {0, 1.22, -0.01}),
        j("Neck", Chest, {0, 1.39, -0.005}), j("Head", Neck, {0, 1.47, 0.005}),
        j("ShoulderL", Chest, {0.05, 1.35, -0.01}), j("UpperArmL", ShoulderL, {0.15, 1.34, -0.01}),
        j("ForearmL", UpperArmL, {0.165, 1.1, -0.015}), j("HandL", ForearmL, {0.175, 0.87, 0.0}),
        j("ShoulderR", Chest, {-0.05, 1.35, -0.01}), j("UpperArmR", ShoulderR, {-0.15, 1.34, -0.01}),
        j("ForearmR", UpperArmR, {-0.165, 1.1, -0.015}), j("HandR", ForearmR, {-0.175, 0.87, 0.0}),
        j("ThighL", Hips, {0.07, 0.88, 0}), j("ShinL", ThighL, {0.075, 0.48, 0.01}), j("FootL", ShinL, {0.078, 0.075, -0.005}),
        j("ThighR", Hips, {-0.07, 0.88, 0}), j("ShinR", ThighR, {-0.075, 0.48, 0.01}), j("FootR", ShinR, {-0.078, 0.075, -0.005}),
        j("SkirtF", Hips, {0, 0.78, 0.07}), j("SkirtB", Hips, {0, 0.78, -0.07}),
        j("SkirtL", Hips, {0.09, 0.78, 0}), j("SkirtR", Hips, {-0.09, 0.78, 0}),
        j("SleeveL", ForearmL, {0.17, 1.02, -0.012}), j("SleeveR", ForearmR, {-0.17, 1.02, -0.012}),
        j("HairF", Head, {0, 1.56, 0.06}), j("HairB", Head, {0, 1.58, -0.06}),
    };
}

// Plane and shape stay at Ring's defaults; the foot and the dress set them afterwards.
Ring ring(V3 c, double rx, double rz, Weights w, double v) {
    Ring r;
    r.centre = c;
    r.rx = rx;
    r.rz = rz;
    r.w = w;
    r.v = v;
    return r;
}

// A limb from its lower end up: (height, x, z, radius) stations, weights by height.
template <class WeightFn>
void limb(Mesh& m, const std::vector<std::array<double, 4>>& stations, int segments, Region r, WeightFn w) {
    std::vector<Ring> rings;
    // Stations must rise from first to last, which keeps loft's front outwards. The end heights
    // also place the texture, v1 at the bottom and v0 at the top, and must differ or the division
    // fails.
    const double y0 = stations.front()[0], y1 = stations.back()[0];
    for (const auto& s : stations)
        rings.push_back(ring({s[1], s[0], s[2]}, s[3], s[3] * 0.92, w(s[0]),
                             fm::mix(r.v1, r.v0, (s[0] - y0) / (y1 - y0))));
    // The lower end is capped, the upper one left open. A limb thus adds stations * (segments + 1)
    // + 1 vertices, a count that arms() relies on.
    mesh::loft(m, rings, segments, r.u0, r.u1, true, false);
}

// The peak is 1, so the factor in front of a call is the bump's height in model units. One sx away
// it has fallen to about 0.61.
double gauss(double x, double y, double sx, double sy) {
    return fm::exp(-(x * x) / (2 * sx * sx) - (y * y) / (2 * sy * sy));
}

void legs(Mesh& m) {
    for (double side : {1.0, -1.0}) {
        const int thigh = side > 0 ? ThighL : ThighR, shin = thigh + 1, foot = thigh + 2;
        limb(m,
             {{{0.07, 0.078 * side, -0.012, 0.021}, {0.13, 0.078 * side, -0.006, 0.026},
               {0.3, 0.077 * side, 0.0, 0.033}, {0.44, 0.076 * side, 0.01, 0.03},
               {0.52, 0.075 * side, 0.01, 0.032}, {0.7, 0.072 * side, 0.005, 0.043},
               {0.9, 0.07 * side, 0.0, 0.055}}},
             10, kSkin, [&](double y) {
                 // Asked at the station heights, with blend clamping each ramp: 0.07 gets 0.2 shin
                 // over foot, 0.13 is pure shin, 0.52 is two thirds thigh and 0.9 is 0.8 Hips.
                 if (y < 0.1) return blend(foot, shin, (y - 0.06) / 0.05);
                 if (y < 0.56) return blend(shin, thigh, (y - 0.44) / 0.12);
                 return blend(thigh, Hips, (y - 0.82) / 0.1);
             });
        // The bare foot, heel to toes along +z, flat underneath; the toes as small bumps.
        std::vector<Ring> rings;
        const double zs[] = {-0.045, -0.03, 0.01, 0.06, 0.1, 0.135, 0.152};
        const double ws[] = {0.018, 0.024, 0.027, 0.033, 0.035, 0.03, 0.016};
        const double hs[] = {0.02, 0.03, 0.034, 0.024, 0.014, 0.011, 0.007};
        for (int k = 0; k < 7; ++k) {
            // The centre sits at the half height plus 0.004, so the underside is at 0.004 whatever
            // the ring's size: with 0.034 the centre is at 0.038. This is what makes the sole
            // flat.
            Ring r = ring({0.079 * side + 0.008 * side * k / 6.0, 0.004 + hs[k], zs[k]}, ws[k], hs[k],
                          rigid(foot), fm::mix(kSkin.v1, kSkin.v0, k / 6.0));
            r.a = {1, 0, 0};
            // Rings that run along +z need b = -y to face outwards. Angle 0 then points down,
            // which puts the texture seam under the sole.
            r.b = {0, -1, 0};
            rings.push_back(r);
        }
        mesh::loft(m, rings, 10, kSkin.u0, kSkin.u1, true, true);
        for (int t = 0; t < 5; ++t) {
            // Toe 0 is the innermost, at 0.087 - 0.0242 = 0.0628 from the middle plane, and toe 4
            // the outermost at 0.109. Toe 0 also reaches furthest forward.
            const double x = 0.079 * side + 0.008 * side + (t - 2) * 0.011 * side * (t == 0 ? 1.1 : 1.0);
            mesh::ellipsoid(m, {x, 0.008, 0.148 + (t == 0 ? 0.006 : -0.003 * t)}, {0.0065 - 0.0006 * t, 0.006, 0.009},
                            6, 4, kSkin, rigid(foot));
        }
    }
}

void arms(Mesh& m) {
    for (double side : {1.0, -1.0}) {
        const int upper = side > 0 ? UpperArmL : UpperArmR, fore = upper + 1, hand = upper + 2,
                  shoulder = upper - 1;
        limb(m,
             {{{0.86, 0.175 * side, 0.0, 0.017}, {0.9, 0.174 * side, -0.003, 0.02},
               {1.0, 0.17 * side, -0.01, 0.026}, {1.1, 0.165 * side, -0.015, 0.024},
               {1.2, 0.16 * side, -0.012, 0.03}, {1.31, 0.152 * side, -0.01, 0.036},
               {1.37, 0.12 * side, -0.01, 0.03}}},
             9, kSkin, [&](double y) {
                 // The ramps sit at wrist, elbow and shoulder. The station at 1.1 gets (1.1 -
                 // 1.06) / 0.1 = 0.4 of the upper arm and 0.6 of the forearm.
                 if (y < 0.95) return blend(hand, fore, (y - 0.86) / 0.06);
                 if (y < 1.16) return blend(fore, upper, (y - 1.06) / 0.1);
                 return blend(upper, shoulder, (y - 1.3) / 0.07);
             });
        // The hand hangs from the wrist, palm towards the body: a thin palm and long fingers.
        const double x = 0.177 * side;
        // Three stations of 8 segments make 3 * 9 ring points and a cap centre, the last 28
        // vertices of the mesh. The flattening below counts back by exactly that many, so a change
        // to the stations or segments here must be matched there, and nothing may be added in
        // between.
        limb(m, {{{0.79, x, 0.0, 0.03}, {0.83, x, 0.0, 0.031}, {0.87, x, 0.0, 0.02}}}, 8, kSkin,
             [&](double) { return rigid(hand); });
        // Flatten the palm across x.
        for (size_t k = m.verts.size() - 3 * 9 - 1; k < m.verts.size(); ++k)
            m.verts[k].p.x = x + (m.verts[k].p.x - x) * 0.38;
        for (int f = 0; f < 4; ++f) {
            // The middle two fingers are longer, with tips at 0.705 against 0.72. The tops at
            // 0.795 reach just into the palm, whose lower end is at 0.79.
            const double z = -0.02 + f * 0.0135, len = (f == 1 || f == 2) ? 0.085 : 0.07;
            // Fingers curl towards the body at their tips.
            limb(m,
                 {{{0.79 - len, x - 0.012 * side, z * 0.9, 0.0045}, {0.79 - len * 0.55, x - 0.004 * side, z, 0.0055},
                   {0.795, x, z, 0.0062}}},
                 6, kSkin, [&](double) { return rigid(hand); });
        }
        // The thumb sits at the palm's front edge. Like the fingers it is bound to the hand joint,
        // so the hand moves as one piece.
        limb(m, {{{0.775, x - 0.01 * side, 0.034, 0.006}, {0.81, x - 0.004 * side, 0.03, 0.0075},
                  {0.845, x, 0.02, 0.009}}},
             6, kSkin, [&](double) { return rigid(hand); });
    }
}

// The sculpted head: an egg narrowing to the chin, with deep eye sockets, brow, nose, cheek
// bones over hollow cheeks, lips and chin pushed out of it.
void head(Mesh& m) {
    const V3 c{0, 1.575, 0.008};
    const int around = 40, rows = 30;
    const auto first = std::uint32_t(m.verts.size());
    for (int r = 0; r <= rows; ++r)
        for (int a = 0; a <= around; ++a) {
            const double t = double(r) / rows, u = double(a) / around;
            // Halving t makes the climb from lowest point to crown half a turn: t = 0.5 gives sy =
            // 0 and sr = 1, the widest row. u = 0 looks along +z, the middle of the face.
            const double sy = -fm::cosTurns(t / 2), sr = fm::sinTurns(t / 2);
            V3 d{sr * fm::sinTurns(u), sy, sr * fm::cosTurns(u)};
            // The jaw narrows below the cheeks; the back of the skull is rounder.
            const double jaw = sy < 0 ? 1 - 0.28 * sy * sy : 1.0;
            // Towards the lowest point the width shrinks by up to 28 percent and the front's depth
            // by up to 10. Both factors are 1 at sy = 0, so the upper and lower halves meet
            // without a step.
            V3 p{d.x * 0.071 * jaw, d.y * (sy < 0 ? 0.108 : 0.1), d.z * (d.z > 0 ? 0.09 * (sy < 0 ? 1 - 0.1 * sy * sy : 1) : 0.095)};
            // Features in face coordinates (x across, y up from the eyes' line).
            const double fx = p.x, fy = p.y, front = fm::smoothstep(0.2, 0.7, d.z);
            double push = 0;
            for (double e : {-1.0, 1.0}) {
                // Socket, brow, cheek bone and hollow cheek in turn, mirrored by e. Negative terms
                // sink the surface, and fy + 0.045 centres a bump 0.045 below the eyes' line.
                push -= 0.016 * gauss(fx - 0.029 * e, fy - 0.004, 0.014, 0.011);
                push += 0.0045 * gauss(fx - 0.03 * e, fy - 0.024, 0.02, 0.006);
                push += 0.004 * gauss(fx - 0.044 * e, fy + 0.014, 0.012, 0.01);
                push -= 0.007 * gauss(fx - 0.04 * e, fy + 0.045, 0.014, 0.016);
            }
            // The nose is two bumps: the tip, 0.013 high, and a lower bridge above it.
            push += 0.013 * gauss(fx, fy + 0.034, 0.0065, 0.016) + 0.004 * gauss(fx, fy + 0.01, 0.005, 0.016);
            push += 0.005 * gauss(fx, fy + 0.067, 0.016, 0.006);
            // Far flatter than the lips' bump, 0.0016 against 0.006, this cut parts them.
            push -= 0.003 * gauss(fx, fy + 0.068, 0.015, 0.0016);
            push += 0.007 * gauss(fx, fy + 0.094, 0.014, 0.011);
            // The features are summed first and applied once, along the direction from the centre,
            // so none is measured on a surface another has already moved.
            p = p + d * (push * front);
            const double tFace = (p.y + 0.12) / 0.24;
            // The underside behind the chin follows the neck, half and half at p.y = -0.085. The
            // d.z test keeps the chin itself rigid with the face.
            const Weights w = p.y < -0.075 && d.z < 0.3 ? blend(Neck, Head, (p.y + 0.1) / 0.03) : rigid(Head);
            // Texture is projected from the front by x and y instead of wrapped by angle, so the
            // mesh seam down the middle of the face does not show in it. The back of the head uses
            // the same range as the front.
            m.add(c + p, fm::mix(kFace.u0, kFace.u1, 0.5 + p.x / 0.19), fm::mix(kFace.v1, kFace.v0, tFace), w);
        }
    const auto stride = std::uint32_t(around + 1);
    for (std::uint32_t r = 0; r < std::uint32_t(rows); ++r)
        for (std::uint32_t a = 0; a < std::uint32_t(around); ++a) {
            // The first and last rows shrink to a point, so one triangle of each quad there has
            // practically no area and adds nothing to the normals.
            const std::uint32_t i = first + r * stride + a;
            m.quad(i, i + 1, i + stride + 1, i + stride);
        }
    // The neck's open top at 1.5 ends inside the head, whose lowest point is near 1.467.
    limb(m, {{{1.35, 0, -0.005, 0.028}, {1.42, 0, -0.002, 0.026}, {1.5, 0, 0.0, 0.03}}}, 10, kSkin,
         [](double y) { return y < 1.4 ? blend(Chest, Neck, (y - 1.36) / 0.04) : blend(Neck, Head, (y - 1.44) / 0.05); });
}

// Fold and tear of the cloth at a ring, by angle: folds deepen towards the hem.
struct Folds {
    // Share of the radius by which the folds move in and out. The two waves add up to at most 1,
    // so 0.07 on a radius of 0.25 stays between 0.2325 and 0.2675.
    double depth;
    std::uint32_t seed;
};
// loft calls this with the ring's shapeData, which must point to a Folds. 9 and 14 are whole
// numbers of waves in a turn, so the cloth meets itself at the seam.
double folded(double turns, const void* data) {
    const auto& f = *static_cast<const Folds*>(data);
    return 1 + f.depth * (0.6 * fm::sinTurns(turns * 9 + 0.1) + 0.4 * fm::sinTurns(turns * 14 + 0.37));
}

Weights skirtWeights(V3 p) {
    // Hanging cloth follows the hips at the waist and its own joints towards the hem.
    const double t = fm::smoothstep(0.86, 0.35, p.y);
    const double a = fm::atan2(p.x, p.z) / fm::kTwoPi;  // 0 at the front, 0.25 at her left
    const double f = std::max(0.0, fm::cosTurns(a)), b = std::max(0.0, -fm::cosTurns(a));
    const double l = std::max(0.0, fm::sinTurns(a)), r = std::max(0.0, -fm::sinTurns(a));
    // The sine and cosine of one angle cannot both be small, so the sum is at least 1 and safe to
    // divide by.
    const double sum = f + b + l + r;
    Weights w;
    w.joint = {Hips, f > b ? SkirtF : SkirtB, l > r ? SkirtL : SkirtR, Hips};
    // One of each opposed pair is zero, so k1 + k2 = 1 and the weights sum to 1. Halfway between
    // front and left both are 0.5.
    const double k1 = std::max(f, b) / sum, k2 = std::max(l, r) / sum;
    w.weight = {1 - t, t * k1, t * k2, 0};
    return w;
}

void dress(Mesh& m, Rng& rng) {
    struct Row {
        double y, rx, rz, fold;
    };
    const Row rows[] = {{0.3, 0.25, 0.23, 0.07}, {0.45, 0.225, 0.205, 0.06}, {0.62, 0.19, 0.17, 0.045},
                        {0.8, 0.155, 0.13, 0.03}, {0.93, 0.135, 0.1, 0.015}, {1.05, 0.108, 0.078, 0.01},
                        {1.18, 0.118, 0.086, 0.008}, {1.28, 0.128, 0.084, 0.006}, {1.34, 0.132, 0.08, 0.0},
                        {1.385, 0.07, 0.052, 0.0}};
    // The rings hold pointers into this array and loft reads through them, so an entry must not
    // change until loft has returned.
    static Folds folds[10];
    // hem below has segments + 1 = 33 places and must grow along with this.
    const int segments = 32;
    for (int pass = 0; pass < 2; ++pass) {
        // Outside, then the inside of the skirt (seen from below, and through the tears).
        std::vector<Ring> rings;
        for (int k = 0; k < 10; ++k) {
            if (pass == 1 && rows[k].y > 0.9) break;
            folds[k] = {rows[k].fold, std::uint32_t(k)};
            Ring r = ring({0, rows[k].y, 0.0}, rows[k].rx * (pass ? 0.97 : 1), rows[k].rz * (pass ? 0.97 : 1), {},
                          fm::mix(kDress.v1, kDress.v0, (rows[k].y - 0.3) / 1.09));
            r.shape = folded;
            r.shapeData = &folds[k];
            if (pass == 1) {
                r.a = {-1, 0, 0};
                r.b = {0, 0, -1};
            }
            rings.push_back(r);
        }
        const auto first = std::uint32_t(m.verts.size());
        mesh::loft(m, rings, segments, kDress.u0, kDress.u1, false, false);
        // The hem torn ragged: long strips hang down between tears that bite up into the cloth.
        static double hem[33];
        // Drawn in the first pass and kept for the second, which takes nothing from rng here.
        if (pass == 0)
            for (int s = 0; s <= segments; ++s) {
                const double tear = rng.uniform();
                // Squaring the draw keeps most points near 0.3 and makes long strips rare: 0.5
                // gives 0.265, 1 gives 0.16. The last point repeats the first, since both are the
                // same place on the seam.
                hem[s] = s == segments ? hem[0] : 0.3 - 0.14 * tear * tear + (rng.chance(0.2) ? 0.1 : 0.0);
            }
        for (int s = 0; s <= segments; ++s) {
            mesh::Vert& v = m.verts[first + std::uint32_t(s)];
            const int at = pass ? segments - s : s;
            v.p.y = hem[at];
            // The ring above follows by 30 percent, which spreads the stretch: a hem point at 0.16
            // takes it from 0.45 to 0.408.
            m.verts[first + std::uint32_t(segments + 1 + s)].p.y += 0.3 * (hem[at] - 0.3);
        }
        // Weights depend on the final height, so they are set after the hem has moved, replacing
        // the default ones the rings were given.
        for (size_t k = first; k < m.verts.size(); ++k) {
            mesh::Vert& v = m.verts[k];
            if (v.p.y < 0.9) v.w = skirtWeights(v.p);
            else if (v.p.y < 1.12) v.w = blend(Hips, Spine, (v.p.y - 0.95) / 0.12);
            else if (v.p.y < 1.3) v.w = blend(Spine, Chest, (v.p.y - 1.14) / 0.1);
            else if (std::fabs(v.p.x) > 0.12) v.w = blend(Chest, v.p.x > 0 ? UpperArmL : UpperArmR, 0.5);
            else v.w = rigid(Chest);
        }
    }
    // Loose sleeves to below the elbow, their ends torn.
    for (double side : {1.0, -1.0}) {
        const int upper = side > 0 ? UpperArmL : UpperArmR, sleeve = side > 0 ? SleeveL : SleeveR;
        std::vector<Ring> rings;
        const double ys[] = {1.09, 1.15, 1.22, 1.29, 1.35};
        const double rs[] = {0.043, 0.039, 0.036, 0.038, 0.042};
        for (int k = 0; k < 5; ++k) {
            // The lowest ring belongs to the sleeve joint, the one at 1.15 is 0.9 upper arm and
            // 0.1 forearm, and the rest are upper arm.
            Ring r = ring({(0.168 - 0.004 * (ys[k] - 1.0) * 10 * 0.1) * side, ys[k], -0.012}, rs[k], rs[k] * 0.95,
                          ys[k] < 1.12 ? rigid(sleeve) : ys[k] < 1.16 ? blend(upper + 1, upper, (ys[k] - 1.06) / 0.1) : rigid(upper),
                          fm::mix(kDress.v1, kDress.v0, k / 4.0));
            rings.push_back(r);
        }
        const auto first = std::uint32_t(m.verts.size());
        mesh::loft(m, rings, 12, kDress.u0, kDress.u0 + 0.2, false, false);
        // Points 0 and 12 are the same place on the seam, so both stay still; moving them apart
        // would split the sleeve.
        for (int s = 0; s <= 12; ++s)
            m.verts[first + std::uint32_t(s)].p.y += (s % 12 == 0) ? 0 : -0.05 * rng.uniform() + 0.03 * rng.uniform();
    }
}

// Hair: a cap over the skull and long cards falling from it, some over the face.
void hair(Mesh& m, Rng& rng) {
    const V3 c{0, 1.582, 0.0};
    const V3 rad{0.079, 0.108, 0.098};
    // Uses the same u and t as head(): round from the front, and from the lowest point to the
    // crown. lift is added to the three radii.
    auto onSkull = [&](double u, double t, double lift) {
        const double sy = -fm::cosTurns(t / 2), sr = fm::sinTurns(t / 2);
        return c + V3{sr * fm::sinTurns(u) * (rad.x + lift), sy * (rad.y + lift), sr * fm::cosTurns(u) * (rad.z + lift)};
    };
    // The cap: the crown, the back and the sides down to the ears, parted above the face.
    const int around = 28, rows = 12;
    for (int r = 0; r < rows; ++r)
        for (int a = 0; a < around; ++a) {
            const double t0 = 0.45 + 0.55 * r / rows, t1 = 0.45 + 0.55 * (r + 1) / rows;
            const double u0 = double(a) / around, u1 = double(a + 1) / around;
            const double uc = (u0 + u1) / 2, tc = (t0 + t1) / 2;
            // Judged at the middle of a patch, so a patch is kept or dropped whole. The opening
            // spans about 63 degrees either side of straight ahead.
            const bool face = fm::cosTurns(uc) > 0.45 && tc < 0.78;  // leave the face open
            if (face) continue;
            // A patch adds four vertices of its own; smoothNormals later joins the normals of
            // those at one place, so the cap still shades smoothly.
            auto add = [&](double u, double t) {
                return m.add(onSkull(u, t, 0.004), fm::mix(kHair.u0, kHair.u1, u), fm::mix(kHair.v0, kHair.v1, 1 - t),
                             rigid(Head));
            };
            const auto p0 = add(u0, t0), p1 = add(u1, t0), p2 = add(u1, t1), p3 = add(u0, t1);
            m.quad(p0, p1, p2, p3);
        }
    // Strands: roots along the crown and the hairline, falling down past the shoulders.
    const int strands = 120;
    for (int k = 0; k < strands; ++k) {
        // The first 7 strands root near the front and are narrower; the others start from 0.075
        // round to 0.925 and leave the front to those seven.
        const bool overFace = k < 7;
        const double u = overFace ? rng.range(-0.07, 0.045) : rng.range(0.075, 0.925);
        const double t = overFace ? rng.range(0.86, 0.95) : rng.range(0.8, 0.97);
        const double width = overFace ? rng.range(0.006, 0.012) : rng.range(0.022, 0.042);
        const double length = overFace ? rng.range(0.24, 0.4) : rng.range(0.4, 0.66);
        const int segs = 8;
        std::vector<V3> path;
        V3 p = onSkull(u, t, 0.007);
        path.push_back(p);
        // Down over the skull first, then hanging straight, a little outwards.
        double tt = t;
        const double step = length / segs;
        for (int s = 1; s <= segs; ++s) {
            // With a step of 0.06 tt falls by 0.2, so a root at 0.85 goes to 0.65, then to 0.45,
            // which is held at 0.5; from there the strand hangs.
            if (tt > 0.5 && p.y > c.y - 0.02) {
                tt -= step / 0.3;
                V3 q = onSkull(u, std::max(tt, 0.5), overFace ? 0.016 : 0.008);
                p = q;
            } else {
                const V3 out = mesh::normalize(V3{fm::sinTurns(u), 0, fm::cosTurns(u)});
                // Falls by a full step while drifting outwards, less so over the face. The random
                // shift of up to 0.004 keeps the strands from hanging dead straight.
                p = p + V3{0, -step, 0} + out * (overFace ? 0.002 : 0.006) + V3{rng.range(-1, 1) * 0.004, 0, rng.range(-1, 1) * 0.004};
            }
            path.push_back(p);
        }
        // Level and at right angles to the outward direction, so the strand lies flat to the head.
        // It is applied to both sides, so a width of 0.03 makes a strand 0.06 broad at the root
        // and 0.024 at the end.
        const V3 across{fm::cosTurns(u), 0, -fm::sinTurns(u)};
        std::vector<std::uint32_t> left, right;
        for (int s = 0; s <= segs; ++s) {
            const double f = double(s) / segs;
            const double wdt = width * (1 - 0.6 * f);  // thinning to the ends
            const V3 q = path[size_t(s)];
            Weights w = rigid(Head);
            // Below 1.52 the hair passes from the head to a hair joint over a length of 0.25: 1.42
            // gets 0.4, and 1.27 or lower follows that joint alone. Front or back is chosen point
            // by point.
            if (q.y < 1.52) w = blend(Head, q.z > 0.02 ? HairF : HairB, (1.52 - q.y) / 0.25);
            // Seven columns lie about 0.036 apart in the hair region; at 0.03 wide, the last ends
            // near 0.994, still inside.
            const double hu = fm::mix(kHair.u0, kHair.u1, (k % 7) / 7.0);
            left.push_back(m.add(q - across * wdt, hu, fm::mix(kHair.v0, kHair.v1, f), w));
            right.push_back(m.add(q + across * wdt, hu + 0.03, fm::mix(kHair.v0, kHair.v1, f), w));
        }
        // The path runs downwards, which turns the card's first side towards the skull and its
        // copy outwards.
        for (int s = 0; s < segs; ++s)
            m.card(left[size_t(s)], right[size_t(s)], right[size_t(s + 1)], left[size_t(s + 1)]);
    }
}

// Rows are (time, x, y, z); rotate reads the last three as degrees, move as lengths.
std::vector<std::array<double, 4>> keys(std::initializer_list<std::array<double, 4>> k) {
    return k;
}

// On signs: a positive x swings a hanging limb backwards but tips the spine or head forwards, and
// a positive z moves a hanging arm towards her left. Looping clips end on their first key so that
// the cycle closes. The joints must be filled in beforehand, since rest reads them.
void clips(Model& m) {
    const auto& j = m.joints;
    auto rest = [&](int k) { return j[size_t(k)].parent < 0 ? j[size_t(k)].head : j[size_t(k)].head - j[size_t(j[size_t(k)].parent)].head; };

    // Idle: a faint sway, the head tilting slowly over to one side and back.
    Clip idle{"idle", true, {}};
    idle.rotate(Hips, keys({{0, 0, 0, 1.2}, {2, 0, 0, -1.2}, {4, 0, 0, 1.2}}));
    idle.rotate(Spine, keys({{0, 4, 0, 0}, {2, 5, 0, 0}, {4, 4, 0, 0}}));
    idle.rotate(Neck, keys({{0, 8, 0, 0}, {4, 8, 0, 0}}));
    idle.rotate(Head, keys({{0, 12, 4, 4}, {1.5, 14, 0, 16}, {2.6, 13, -3, 14}, {4, 12, 4, 4}}));
    for (int s : {UpperArmL, UpperArmR}) idle.rotate(s, keys({{0, 2, 0, s == UpperArmL ? 3.0 : -3.0}, {2, -2, 0, s == UpperArmL ? 4.0 : -4.0}, {4, 2, 0, s == UpperArmL ? 3.0 : -3.0}}));
    // The middle key's time grows with the joint's number, from 1.3 + 1.9 = 3.2 for SkirtF to 3.5
    // for SkirtR. It must stay between 0 and 4, so reordering J affects this sway.
    for (int s : {SkirtF, SkirtB, SkirtL, SkirtR}) idle.rotate(s, keys({{0, 0, 0, 0}, {1.3 + 0.1 * s, s == SkirtF ? -2.0 : 2.0, 0, s == SkirtL ? 2.0 : -1.0}, {4, 0, 0, 0}}));
    idle.rotate(HairF, keys({{0, 0, 0, 0}, {2, 3, 0, 2}, {4, 0, 0, 0}}));
    idle.rotate(HairB, keys({{0, 0, 0, 0}, {2, -2, 0, -2}, {4, 0, 0, 0}}));
    m.clips.push_back(idle);

    // Walk: slow, stiff steps, the head hanging and lolling, the dress swinging with the legs.
    Clip walk{"walk", true, {}};
    const double T = 1.2;
    // She walks on the spot: the hips change in height alone, lowest when the legs are furthest
    // apart, so travel has to come from whoever plays the clip.
    walk.move(Hips, rest(Hips), keys({{0, 0, -0.02, 0}, {T / 4, 0, 0.0, 0}, {T / 2, 0, -0.02, 0}, {3 * T / 4, 0, 0, 0}, {T, 0, -0.02, 0}}));
    walk.rotate(Hips, keys({{0, 0, 6, 0}, {T / 2, 0, -6, 0}, {T, 0, 6, 0}}));
    walk.rotate(Spine, keys({{0, 6, -4, 0}, {T / 2, 6, 4, 0}, {T, 6, -4, 0}}));
    walk.rotate(Head, keys({{0, 20, 5, 8}, {T / 2, 24, -5, 12}, {T, 20, 5, 8}}));
    walk.rotate(ThighL, keys({{0, -22, 0, 0}, {T / 2, 16, 0, 0}, {T, -22, 0, 0}}));
    // The left thigh's keys half a period later; shins and feet are paired in the same way.
    walk.rotate(ThighR, keys({{0, 16, 0, 0}, {T / 2, -22, 0, 0}, {T, 16, 0, 0}}));
    // The knee bends most at 3T / 4, while the thigh swings from 16 to -22 and the foot has to
    // clear the ground.
    walk.rotate(ShinL, keys({{0, 6, 0, 0}, {T / 4, 4, 0, 0}, {T / 2, 12, 0, 0}, {3 * T / 4, 38, 0, 0}, {T, 6, 0, 0}}));
    walk.rotate(ShinR, keys({{0, 12, 0, 0}, {T / 4, 38, 0, 0}, {T / 2, 6, 0, 0}, {3 * T / 4, 4, 0, 0}, {T, 12, 0, 0}}));
    walk.rotate(FootL, keys({{0, -8, 0, 0}, {T / 2, 10, 0, 0}, {T, -8, 0, 0}}));
    walk.rotate(FootR, keys({{0, 10, 0, 0}, {T / 2, -8, 0, 0}, {T, 10, 0, 0}}));
    // Arms go against the leg on their own side: at 0 the left arm is back and the left thigh
    // forward.
    walk.rotate(UpperArmL, keys({{0, 8, 0, 4}, {T / 2, -8, 0, 4}, {T, 8, 0, 4}}));
    walk.rotate(UpperArmR, keys({{0, -8, 0, -4}, {T / 2, 8, 0, -4}, {T, -8, 0, -4}}));
    walk.rotate(SkirtF, keys({{0, -10, 0, 0}, {T / 2, -4, 0, 0}, {T, -10, 0, 0}}));
    walk.rotate(SkirtB, keys({{0, 6, 0, 0}, {T / 4, 10, 0, 0}, {T / 2, 6, 0, 0}, {3 * T / 4, 10, 0, 0}, {T, 6, 0, 0}}));
    walk.rotate(SkirtL, keys({{0, -6, 0, -3}, {T / 2, 6, 0, 3}, {T, -6, 0, -3}}));
    walk.rotate(SkirtR, keys({{0, 6, 0, 3}, {T / 2, -6, 0, -3}, {T, 6, 0, 3}}));
    walk.rotate(SleeveL, keys({{0, 5, 0, 0}, {T / 2, -5, 0, 0}, {T, 5, 0, 0}}));
    walk.rotate(SleeveR, keys({{0, -5, 0, 0}, {T / 2, 5, 0, 0}, {T, -5, 0, 0}}));
    walk.rotate(HairF, keys({{0, -4, 0, 3}, {T / 2, -2, 0, -3}, {T, -4, 0, 3}}));
    walk.rotate(HairB, keys({{0, 5, 0, -2}, {T / 2, 7, 0, 2}, {T, 5, 0, -2}}));
    m.clips.push_back(walk);

    // Crawl: on hands and knees, the body low and level, the head raised to look ahead.
    Clip crawl{"crawl", true, {}};
    const double C = 1.6;
    crawl.move(Hips, rest(Hips), keys({{0, 0, -0.44, -0.35}, {C / 2, 0, -0.42, -0.35}, {C, 0, -0.44, -0.35}}));
    // This tips the whole body, and the joints below work against it: thighs at -70 or -90 end 8
    // degrees behind or 12 ahead of upright, and the head ends at 78 + 4 - 30 - 38 = 14, looking
    // nearly straight ahead.
    crawl.rotate(Hips, keys({{0, 78, 4, 3}, {C / 2, 78, -4, -3}, {C, 78, 4, 3}}));
    crawl.rotate(Spine, keys({{0, 4, 0, 0}, {C, 4, 0, 0}}));
    crawl.rotate(Neck, keys({{0, -30, 0, 0}, {C, -30, 0, 0}}));
    crawl.rotate(Head, keys({{0, -38, 6, 10}, {C / 2, -34, -6, 4}, {C, -38, 6, 10}}));
    crawl.rotate(UpperArmL, keys({{0, -88, 0, 10}, {C / 2, -66, 0, 10}, {C, -88, 0, 10}}));
    crawl.rotate(UpperArmR, keys({{0, -66, 0, -10}, {C / 2, -88, 0, -10}, {C, -66, 0, -10}}));
    crawl.rotate(ForearmL, keys({{0, 10, 0, 0}, {C / 2, -12, 0, 0}, {C, 10, 0, 0}}));
    crawl.rotate(ForearmR, keys({{0, -12, 0, 0}, {C / 2, 10, 0, 0}, {C, -12, 0, 0}}));
    crawl.rotate(HandL, keys({{0, -70, 0, 0}, {C, -70, 0, 0}}));
    crawl.rotate(HandR, keys({{0, -70, 0, 0}, {C, -70, 0, 0}}));
    // The right thigh is forward together with the left arm, then the other pair.
    crawl.rotate(ThighL, keys({{0, -70, 0, 4}, {C / 2, -90, 0, 4}, {C, -70, 0, 4}}));
    crawl.rotate(ThighR, keys({{0, -90, 0, -4}, {C / 2, -70, 0, -4}, {C, -90, 0, -4}}));
    // Two equal keys hold a joint still for the whole cycle.
    crawl.rotate(ShinL, keys({{0, 95, 0, 0}, {C, 95, 0, 0}}));
    crawl.rotate(ShinR, keys({{0, 95, 0, 0}, {C, 95, 0, 0}}));
    crawl.rotate(FootL, keys({{0, 40, 0, 0}, {C, 40, 0, 0}}));
    crawl.rotate(FootR, keys({{0, 40, 0, 0}, {C, 40, 0, 0}}));
    // Against the 78 of the hips, -60 leaves these panels 18 degrees off straight down.
    for (int s : {SkirtF, SkirtL, SkirtR}) crawl.rotate(s, keys({{0, -60, 0, 0}, {C / 2, -64, 0, 0}, {C, -60, 0, 0}}));
    crawl.rotate(SkirtB, keys({{0, -20, 0, 0}, {C, -20, 0, 0}}));
    crawl.rotate(HairF, keys({{0, 40, 0, 0}, {C / 2, 46, 0, 4}, {C, 40, 0, 0}}));
    crawl.rotate(HairB, keys({{0, -30, 0, 0}, {C, -30, 0, 0}}));
    m.clips.push_back(crawl);

    // Rush: she throws herself forward at the face of whoever sees her, arms out.
    Clip rush{"rush", false, {}};
    // The hips joint carries her 0.75 forward while the model's origin stays put. The channels of
    // this clip share the end time 0.6.
    rush.move(Hips, rest(Hips), keys({{0, 0, 0, 0}, {0.25, 0, -0.04, 0.35}, {0.6, 0, 0.02, 0.75}}));
    rush.rotate(Spine, keys({{0, 5, 0, 0}, {0.3, 24, 0, 0}, {0.6, 18, 0, 0}}));
    rush.rotate(Chest, keys({{0, 0, 0, 0}, {0.6, 10, 0, 0}}));
    // The final -26 cancels most of the 18 and 10 that Spine and Chest lean forward, so the face
    // stays level.
    rush.rotate(Head, keys({{0, 15, 0, 10}, {0.3, -18, 0, 4}, {0.6, -26, 0, 12}}));
    rush.rotate(UpperArmL, keys({{0, 0, 0, 4}, {0.3, -70, 0, 18}, {0.6, -92, 0, 14}}));
    rush.rotate(UpperArmR, keys({{0, 0, 0, -4}, {0.3, -76, 0, -18}, {0.6, -96, 0, -14}}));
    rush.rotate(ForearmL, keys({{0, 0, 0, 0}, {0.6, -10, 0, 0}}));
    rush.rotate(ForearmR, keys({{0, 0, 0, 0}, {0.6, -14, 0, 0}}));
    rush.rotate(HandL, keys({{0, 0, 0, 0}, {0.6, -40, 0, 0}}));
    rush.rotate(HandR, keys({{0, 0, 0, 0}, {0.6, -44, 0, 0}}));
    rush.rotate(ThighL, keys({{0, 0, 0, 0}, {0.3, -30, 0, 0}, {0.6, -8, 0, 0}}));
    rush.rotate(ThighR, keys({{0, 0, 0, 0}, {0.3, 20, 0, 0}, {0.6, 24, 0, 0}}));
    rush.rotate(ShinR, keys({{0, 0, 0, 0}, {0.3, 30, 0, 0}, {0.6, 20, 0, 0}}));
    rush.rotate(SkirtF, keys({{0, 0, 0, 0}, {0.6, 14, 0, 0}}));
    rush.rotate(SkirtB, keys({{0, 0, 0, 0}, {0.6, 26, 0, 0}}));
    rush.rotate(HairF, keys({{0, 0, 0, 0}, {0.3, 18, 0, 0}, {0.6, 10, 0, 6}}));
    rush.rotate(HairB, keys({{0, 0, 0, 0}, {0.6, 24, 0, 0}}));
    m.clips.push_back(rush);

    // Turn: standing with her back to you, the head comes round first, then the body.
    Clip turn{"turn", false, {}};
    // The key at 170 settles the way round, through her left; a single step from 0 to 180 would
    // have two equally short ways.
    turn.rotate(Hips, keys({{0, 0, 0, 0}, {0.5, 0, 0, 0}, {1.4, 0, 170, 0}, {1.7, 0, 180, 0}}));
    turn.rotate(Spine, keys({{0, 4, 0, 0}, {0.4, 4, 20, 0}, {1.2, 4, 12, 0}, {1.7, 4, 0, 0}}));
    // The head reaches 60 at 0.45, with about 20 more from the spine, before the hips start at
    // 0.5. It returns to 0 as the body catches up.
    turn.rotate(Head, keys({{0, 12, 0, 4}, {0.45, 10, 60, 8}, {1.2, 14, 18, 16}, {1.7, 16, 0, 14}}));
    for (int s : {SkirtL, SkirtR}) turn.rotate(s, keys({{0, 0, 0, 0}, {1.0, 0, 0, s == SkirtL ? 8.0 : -8.0}, {1.7, 0, 0, 0}}));
    turn.rotate(HairB, keys({{0, 0, 0, 0}, {1.0, 0, -10, 10}, {1.7, 0, 0, 0}}));
    m.clips.push_back(turn);

    // Reach: an arm comes out of the dark, slowly, fingers spreading towards you.
    Clip reach{"reach", false, {}};
    reach.rotate(Chest, keys({{0, 0, 0, 0}, {1.4, 8, -10, 0}}));
    reach.rotate(ShoulderR, keys({{0, 0, 0, 0}, {1.4, 0, 14, 0}}));
    reach.rotate(UpperArmR, keys({{0, 0, 0, -4}, {0.6, -50, 0, -10}, {1.4, -88, -10, -6}}));
    // The elbow folds to -40 while the arm rises, then opens to -6, so the hand comes forward
    // late.
    reach.rotate(ForearmR, keys({{0, 0, 0, 0}, {0.6, -40, 0, 0}, {1.4, -6, 0, 0}}));
    reach.rotate(HandR, keys({{0, 0, 0, 0}, {0.8, -20, 0, 0}, {1.4, 18, 0, 8}}));
    reach.rotate(Head, keys({{0, 12, 0, 6}, {1.4, 4, -20, 12}}));
    m.clips.push_back(reach);

    // Hanging: limp from the neck, the head fallen to one side, feet pointing down, turning
    // slowly on the rope.
    Clip hang{"hang", true, {}};
    // Without a move channel the hips stay at rest height, so the clip itself does not lift her
    // off the ground.
    hang.rotate(Hips, keys({{0, 0, -10, 2}, {3, 0, 10, -2}, {6, 0, -10, 2}}));
    hang.rotate(Spine, keys({{0, 6, 0, 0}, {6, 6, 0, 0}}));
    // Neck and head lean the same way about z, 28 and 26 degrees, which together drop the head far
    // over to her right.
    hang.rotate(Neck, keys({{0, 10, 0, 28}, {6, 10, 0, 28}}));
    hang.rotate(Head, keys({{0, 28, 10, 26}, {3, 30, 12, 28}, {6, 28, 10, 26}}));
    hang.rotate(UpperArmL, keys({{0, -6, 0, 4}, {3, -3, 0, 2}, {6, -6, 0, 4}}));
    hang.rotate(UpperArmR, keys({{0, -3, 0, -2}, {3, -6, 0, -4}, {6, -3, 0, -2}}));
    hang.rotate(ForearmL, keys({{0, -8, 0, 0}, {6, -8, 0, 0}}));
    hang.rotate(ForearmR, keys({{0, -6, 0, 0}, {6, -6, 0, 0}}));
    hang.rotate(ThighL, keys({{0, -4, 0, 2}, {6, -4, 0, 2}}));
    hang.rotate(ThighR, keys({{0, 2, 0, -1}, {6, 2, 0, -1}}));
    hang.rotate(ShinL, keys({{0, 8, 0, 0}, {6, 8, 0, 0}}));
    hang.rotate(FootL, keys({{0, 45, 0, 0}, {6, 45, 0, 0}}));
    hang.rotate(FootR, keys({{0, 50, 0, 0}, {6, 50, 0, 0}}));
    for (int s : {SkirtF, SkirtB, SkirtL, SkirtR}) hang.rotate(s, keys({{0, 0, 0, 0}, {3, s == SkirtF ? 3.0 : -3.0, 0, s == SkirtL ? 2.0 : -2.0}, {6, 0, 0, 0}}));
    hang.rotate(HairF, keys({{0, 10, 0, 14}, {6, 10, 0, 14}}));
    m.clips.push_back(hang);
}

// The order matters: clips reads the joints, normals need the final positions, and dress and hair
// draw from the same rng, so swapping them would change both.
Model vorrelle(Rng& rng) {
    Model m;
    m.joints = skeleton();
    legs(m.mesh);
    arms(m.mesh);
    head(m.mesh);
    dress(m.mesh, rng);
    hair(m.mesh, rng);
    m.mesh.smoothNormals();
    clips(m);
    return m;
}

}  // namespace

// Hands over the function itself; no model is built here.
void addFigureModels(std::vector<ModelRecipe>& out) {
    out.push_back({"vorrelle", vorrelle});
}

}  // namespace assetgen::recipes
