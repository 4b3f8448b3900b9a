/*
 * Builds simple solids by appending vertices and quads to a caller's mesh. The box and the torus
 * write their own corners, while the cylinder and the ellipsoid describe rings and hand them to
 * loft. Turning is a later pass over vertices already added, so a shape's starting vertex count
 * has to be noted before it is built.
 */
#include "shapes.h"

namespace assetgen::mesh {

void box(Mesh& m, V3 lo, V3 hi, Region r, Weights w) {
    // Each face: an origin corner and its two edges, anticlockwise seen from outside.
    const V3 d = hi - lo;
    struct Face {
        V3 o, a, b;
    };
    // In each row a × b points out of the box as long as lo is below hi on every axis; for +z, x ×
    // y = +z.
    const Face faces[] = {
        {{lo.x, lo.y, hi.z}, {d.x, 0, 0}, {0, d.y, 0}},   // +z
        {{hi.x, lo.y, lo.z}, {-d.x, 0, 0}, {0, d.y, 0}},  // -z
        {{hi.x, lo.y, hi.z}, {0, 0, -d.z}, {0, d.y, 0}},  // +x
        {{lo.x, lo.y, lo.z}, {0, 0, d.z}, {0, d.y, 0}},   // -x
        {{lo.x, hi.y, hi.z}, {d.x, 0, 0}, {0, 0, -d.z}},  // +y
        {{lo.x, lo.y, lo.z}, {d.x, 0, 0}, {0, 0, d.z}},   // -y
    };
    for (const Face& f : faces) {
        // Corners are not shared between faces, so a box adds 24 vertices and each face can span
        // the whole region.
        const auto a = m.add(f.o, r.u0, r.v1, w);
        const auto b = m.add(f.o + f.a, r.u1, r.v1, w);
        const auto c = m.add(f.o + f.a + f.b, r.u1, r.v0, w);
        const auto e = m.add(f.o + f.b, r.u0, r.v0, w);
        m.quad(a, b, c, e);
    }
}

void place(Mesh& m, std::uint32_t from, V3 pivot, double deg, V3 offset) {
    const double c = fm::cosTurns(deg / 360.0), s = fm::sinTurns(deg / 360.0);
    for (size_t k = from; k < m.verts.size(); ++k) {
        const V3 p = m.verts[k].p - pivot;
        // The offset is added after the turn, so it is not rotated itself. At 90 degrees +x goes
        // to -z and +z to +x.
        m.verts[k].p = pivot + offset + V3{p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
    }
}

void turnedBox(Mesh& m, V3 centre, V3 half, double deg, Region r, Weights w) {
    const auto from = std::uint32_t(m.verts.size());
    box(m, centre - half, centre + half, r, w);
    place(m, from, centre, deg, {0, 0, 0});
}

void cylinder(Mesh& m, V3 bottom, double height, double radius, int segments, Region r, Weights w) {
    std::vector<Ring> rings(2);
    rings[0] = {bottom, radius, radius, w};
    rings[0].v = r.v1;
    rings[1] = {bottom + V3{0, height, 0}, radius, radius, w};
    rings[1].v = r.v0;
    loft(m, rings, segments, r.u0, r.u1, true, true);
}

void torus(Mesh& m, V3 centre, double R, double t, int around, int tube, Region r, Weights w) {
    const auto first = std::uint32_t(m.verts.size());
    // Both loops include their end value: the seam vertices repeat a position but carry u1 or v1,
    // so the texture doesn't run backwards across the last strip.
    for (int i = 0; i <= around; ++i)
        for (int j = 0; j <= tube; ++j) {
            const double a = double(i) / around, b = double(j) / tube;
            const double rr = R + t * fm::cosTurns(b);
            m.add(centre + V3{rr * fm::cosTurns(a), rr * fm::sinTurns(a), t * fm::sinTurns(b)},
                  fm::mix(r.u0, r.u1, a), fm::mix(r.v0, r.v1, b), w);
        }
    const auto stride = std::uint32_t(tube + 1);
    for (std::uint32_t i = 0; i < std::uint32_t(around); ++i)
        for (std::uint32_t j = 0; j < std::uint32_t(tube); ++j) {
            // Vertices lie tube by tube; with tube = 8 the stride is 9, so i = 2, j = 3 is first +
            // 21.
            const std::uint32_t a = first + i * stride + j;
            m.quad(a, a + stride, a + stride + 1, a + 1);
        }
}

void ellipsoid(Mesh& m, V3 centre, V3 radii, int around, int rows, Region r, Weights w) {
    std::vector<Ring> rings;
    // The poles are left out, as their rings would have no radius. With rows = 4, t is 0.25, 0.5,
    // 0.75, giving heights of about -0.71, 0, 0.71 and widths of 0.71, 1, 0.71.
    for (int k = 1; k < rows; ++k) {
        const double t = double(k) / rows;  // 0 at the bottom pole
        const double y = -fm::cosTurns(t / 2), s = fm::sinTurns(t / 2);
        Ring ring{centre + V3{0, radii.y * y, 0}, radii.x * s, radii.z * s, w};
        ring.v = fm::mix(r.v1, r.v0, t);
        rings.push_back(ring);
    }
    // The lines after this need loft to add the two cap centres last, bottom before top; moving
    // them out turns flat caps into shallow cones.
    loft(m, rings, around, r.u0, r.u1, true, true);
    // The caps' centres to the poles.
    m.verts[m.verts.size() - 2].p = centre - V3{0, radii.y, 0};
    m.verts[m.verts.size() - 1].p = centre + V3{0, radii.y, 0};
}

}  // namespace assetgen::mesh
