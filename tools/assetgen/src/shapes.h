// Simple solids for the model recipes, each face's texture taken from a region of an atlas.
#pragma once

#include "meshkit.h"

namespace assetgen::mesh {

// A rectangle of the atlas: u0, v0 (top left, as the image's rows run) to u1, v1.
struct Region {
    double u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// An axis-aligned box from lo to hi, every face showing the region.
void box(Mesh& m, V3 lo, V3 hi, Region r, Weights w = {});
// A box turned about y by `deg` degrees round its centre.
void turnedBox(Mesh& m, V3 centre, V3 half, double deg, Region r, Weights w = {});
// A closed cylinder between two points on the y axis line through (x, z).
void cylinder(Mesh& m, V3 bottom, double height, double radius, int segments, Region r,
              Weights w = {});
// A ring round the z axis through centre: major radius R, tube radius t.
void torus(Mesh& m, V3 centre, double R, double t, int around, int tube, Region r, Weights w = {});
// A sphere squashed to radii (rx, ry, rz).
void ellipsoid(Mesh& m, V3 centre, V3 radii, int around, int rows, Region r, Weights w = {});
// Everything after vertex `from` moved by `offset` and turned about y by `deg` round `pivot`.
void place(Mesh& m, std::uint32_t from, V3 pivot, double deg, V3 offset);

}  // namespace assetgen::mesh
