// Building triangle meshes, skeletons and skeletal clips for the model recipes, and writing them
// as glTF 2.0 binary files. Everything is in glTF's space: right-handed, y up, a figure facing
// +z (its left hand towards +x). A triangle's front is the side from which its corners run
// anticlockwise.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fmath.h"

namespace assetgen::mesh {

struct V3 {
    double x = 0, y = 0, z = 0;
};
inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V3 operator*(V3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double length(V3 a);
V3 normalize(V3 a);
V3 lerp(V3 a, V3 b, double t);

// Up to four joints a vertex, weights summing to 1.
struct Weights {
    std::array<int, 4> joint{};
    std::array<double, 4> weight{1, 0, 0, 0};
};
inline Weights rigid(int j) { return {{j, 0, 0, 0}, {1, 0, 0, 0}}; }
// From joint a to joint b as t goes 0 to 1.
Weights blend(int a, int b, double t);

struct Vert {
    V3 p, n;
    double u = 0, v = 0;
    Weights w;
};

class Mesh {
  public:
    std::vector<Vert> verts;
    std::vector<std::uint32_t> idx;

    std::uint32_t add(V3 p, double u, double v, Weights w = {});
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) { idx.insert(idx.end(), {a, b, c}); }
    // Corners in anticlockwise order seen from the front.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    // Both faces of a flat card (hair, torn cloth): the copy behind is turned over.
    void card(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    // Smooth normals averaged over the faces round each vertex (cards' two sides stay apart).
    void smoothNormals();
    // Appends another mesh.
    void append(const Mesh& m);
    size_t triangles() const { return idx.size() / 3; }
};

// A ring of points round a centre for lofting: radii along x and z, turned about y.
struct Ring {
    V3 centre;
    double rx = 0.1, rz = 0.1;
    Weights w;
    // Radius scale by angle (0 at +z, anticlockwise seen from above), for shaped sections.
    double (*shape)(double turns, const void* data) = nullptr;
    const void* shapeData = nullptr;
    double v = 0;  // texture v of the ring
    // The ring's plane: x along a, z along b. The loft runs along a x b's opposite, so with the
    // defaults, upwards; for rings running along +z use a = +x, b = -y.
    V3 a{1, 0, 0}, b{0, 0, 1};
};

// A tube through rings in the direction their planes set, its front outwards, texture u round
// it in [u0, u1]. closeStart / closeEnd cap the ends with a point. Returns the index of the
// first vertex.
std::uint32_t loft(Mesh& m, const std::vector<Ring>& rings, int segments, double u0, double u1,
                   bool closeStart, bool closeEnd);

struct Joint {
    std::string name;
    int parent = -1;
    V3 head;  // bind position in the model's space; bound without turns
};

// A turn as a quaternion (x, y, z, w) from angles in degrees about x, then z, then y.
std::array<double, 4> turn(double xDeg, double yDeg, double zDeg);

struct Channel {
    int joint = 0;
    bool translation = false;  // else rotation
    std::vector<double> times;
    std::vector<std::array<double, 4>> values;  // xyz(w)
};

struct Clip {
    std::string name;
    bool loop = true;
    std::vector<Channel> channels;
    // A rotation channel from keys (time, x, y, z degrees).
    void rotate(int joint, const std::vector<std::array<double, 4>>& keys);
    // A translation channel from keys (time, x, y, z) added to the joint's rest offset.
    void move(int joint, V3 rest, const std::vector<std::array<double, 4>>& keys);
};

struct Model {
    Mesh mesh;
    std::vector<Joint> joints;  // parents before children; empty for a still model
    std::vector<Clip> clips;
};

std::vector<std::uint8_t> writeGlb(const Model& model, const std::string& name);

}  // namespace assetgen::mesh
