/*
 * Builds triangle meshes from two sources: round and flat shapes, whose makers collect corners in
 * a Builder, and JSON text checked field by field. Both end in fromData, which takes the arrays
 * over and measures the bounds, so a mesh is complete on the CPU before it is drawn. primitive and
 * load look in a cache first: built-in shapes stay alive once made, file meshes live as long as
 * someone holds them. A bad file gives a null mesh and a text saying why.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "engine/render/GpuQueue.h"

namespace engine {
namespace {

// Collects triangles and turns each so that its front faces away from the shape's inside,
// judged by the vertex normals (the shapes are convex or nearly so).
struct Builder {
    // Triangles refer to corners by their place in this array, so corners go in before the
    // triangles that use them.
    std::vector<Vertex> v;
    std::vector<std::uint32_t> i;
    // Normalizes n, so any length but zero will do, and returns the corner's place in v. Equal
    // corners are not merged: that is how two faces meet at an edge and keep separate normals.
    std::uint32_t add(Vec3 p, Vec3 n, Vec2 uv) {
        v.push_back({p, glm::normalize(n), uv});
        return static_cast<std::uint32_t>(v.size() - 1);
    }
    // Makers need not care about the order of corners. The plane's first triangle (-5,0,-5),
    // (5,0,-5), (5,0,5) has the cross product (0,-100,0), against its upward normals, so the last
    // two corners are swapped and it faces up.
    void tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(face, v[a].normal + v[b].normal + v[c].normal) < 0) std::swap(b, c);
        i.insert(i.end(), {a, b, c});
    }
    // Four corners in order around the quad.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // Splits along the diagonal a-c. The corners may run either way round, since tri turns
        // each half by itself.
        tri(a, b, c);
        tri(a, c, d);
    }
    // A flat face: centre, normal, and the directions of u (right) and v (up) as seen from the
    // front.
    void face(Vec3 c, Vec3 n, Vec3 right, Vec3 up) {
        // right and up are half the face's size, not unit vectors: (5,0,0) and (0,0,5) around the
        // origin give the 10 x 10 plane.
        const auto a = add(c - right - up, n, {0, 0});
        const auto b = add(c + right - up, n, {1, 0});
        const auto d = add(c + right + up, n, {1, 1});
        const auto e = add(c - right + up, n, {0, 1});
        quad(a, b, d, e);
    }
};

// Steps around a round shape: 24 make 15 degrees each.
constexpr int kSegments = 24;

// Six faces with four corners of their own, 24 vertices and 36 indices, so that the edges stay
// hard under light.
MeshRef makeBox() {
    Builder m;
    const float h = 0.5f;
    // Right and up as a viewer in front of each face sees them, so textures read upright.
    m.face({0, 0, -h}, {0, 0, -1}, {h, 0, 0}, {0, h, 0});
    m.face({0, 0, h}, {0, 0, 1}, {-h, 0, 0}, {0, h, 0});
    m.face({h, 0, 0}, {1, 0, 0}, {0, 0, h}, {0, h, 0});
    m.face({-h, 0, 0}, {-1, 0, 0}, {0, 0, -h}, {0, h, 0});
    m.face({0, h, 0}, {0, 1, 0}, {h, 0, 0}, {0, 0, h});
    m.face({0, -h, 0}, {0, -1, 0}, {-h, 0, 0}, {0, 0, h});
    return Mesh::fromData(std::move(m.v), std::move(m.i), "box");
}

MeshRef makePlane() {
    Builder m;
    m.face({0, 0, 0}, {0, 1, 0}, {5, 0, 0}, {0, 0, 5});
    return Mesh::fromData(std::move(m.v), std::move(m.i), "plane");
}

MeshRef makeQuad() {
    Builder m;
    m.face({0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
    return Mesh::fromData(std::move(m.v), std::move(m.i), "quad");
}

// A ring band of a round shape: rows of vertices from bottom to top, each row around y.
void roundRows(Builder& m, const std::vector<std::pair<float, float>>& rows, float yCentreBelow,
               float yCentreAbove, float vMin, float vMax) {
    // rows: (y, radius); normals point away from the centre of the cap (or sideways on the wall).
    const std::uint32_t first = static_cast<std::uint32_t>(m.v.size());
    // A row holds kSegments + 1 vertices: the last lies on the first but has the texture's other
    // edge, so the image closes without running backwards across the final segment.
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto [y, radius] = rows[r];
        for (int s = 0; s <= kSegments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / kSegments;
            const Vec3 p(radius * std::cos(a), y, radius * std::sin(a));
            // Between the two centre heights the centre follows y and the normal points sideways;
            // beyond them it stays at the cap's centre and the normal fans out as on a ball.
            Vec3 centre(0, y, 0);
            if (y < yCentreBelow) centre.y = yCentreBelow;
            if (y > yCentreAbove) centre.y = yCentreAbove;
            Vec3 n = p - centre;
            // A point on its own centre has no direction to normalize, so it gets straight down or
            // up.
            if (glm::length(n) < 1e-6f) n = Vec3(0, y < 0 ? -1.0f : 1.0f, 0);
            // v follows the row number, not the height, so rows share the texture evenly however
            // they are spaced.
            const float v = rows.size() > 1
                                ? vMin + (vMax - vMin) * static_cast<float>(r) / (rows.size() - 1)
                                : vMin;
            m.add(p, n, {1.0f - static_cast<float>(s) / kSegments, v});
        }
    }
    const std::uint32_t stride = kSegments + 1;
    // Written as r + 1 < size because size - 1 would wrap round for an empty list.
    for (std::uint32_t r = 0; r + 1 < rows.size(); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
            const std::uint32_t a = first + r * stride + s;
            // A row of radius 0 is a pole, its vertices all in one point: one triangle per segment
            // is enough there, as the quad's other half would have no area.
            if (rows[r].second < 1e-6f)
                m.tri(a, a + stride, a + stride + 1);
            else if (rows[r + 1].second < 1e-6f)
                m.tri(a, a + 1, a + stride);
            else
                m.quad(a, a + 1, a + stride + 1, a + stride);
        }
}

// Rows of a hemisphere of radius r centred at height cy, from its pole towards the equator.
std::vector<std::pair<float, float>> capRows(float cy, float r, bool top, int steps) {
    // Pairs of (height, radius). For a lower cap with cy 0 and r 0.5 they run from (-0.5, 0) at
    // the pole to about (0, 0.5) at the equator.
    std::vector<std::pair<float, float>> rows;
    for (int k = 0; k <= steps; ++k) {
        const float t = (kPi / 2) * static_cast<float>(k) / steps;  // 0 at the pole
        rows.emplace_back(cy + (top ? 1.0f : -1.0f) * r * std::cos(t), r * std::sin(t));
    }
    // The top cap is made from its pole down; roundRows wants rows from bottom to top.
    if (top) std::reverse(rows.begin(), rows.end());
    return rows;
}

MeshRef makeSphere() {
    Builder m;
    auto rows = capRows(0, 0.5f, false, 8);
    auto upper = capRows(0, 0.5f, true, 8);
    // Both halves hold the equator, so the upper one's first row is left out: 9 + 8 = 17 rows.
    rows.insert(rows.end(), upper.begin() + 1, upper.end());
    roundRows(m, rows, 0, 0, 0, 1);
    return Mesh::fromData(std::move(m.v), std::move(m.i), "sphere");
}

MeshRef makeCapsule() {
    Builder m;
    // Caps centred at -0.5 and 0.5 with a straight wall between reach from -1 to 1. Each cap gets
    // a quarter of the texture's height and the wall half, the same shares they have of the
    // capsule's height.
    auto lower = capRows(-0.5f, 0.5f, false, 6);
    auto upper = capRows(0.5f, 0.5f, true, 6);
    roundRows(m, lower, -0.5f, 0.5f, 0, 0.25f);
    roundRows(m, {{-0.5f, 0.5f}, {0.5f, 0.5f}}, -0.5f, 0.5f, 0.25f, 0.75f);
    roundRows(m, upper, -0.5f, 0.5f, 0.75f, 1);
    return Mesh::fromData(std::move(m.v), std::move(m.i), "capsule");
}

MeshRef makeCylinder() {
    Builder m;
    // Wall with sideways normals: its centre line spans the whole height.
    roundRows(m, {{-1.0f, 0.5f}, {1.0f, 0.5f}}, -1.0f, 1.0f, 0, 1);
    // The discs have their own vertices, since their normals point along y and the wall's point
    // sideways. Texture coordinates are the circle that fits the image, centred at (0.5, 0.5).
    for (float y : {-1.0f, 1.0f}) {
        const Vec3 n(0, y, 0);
        const auto c = m.add({0, y, 0}, n, {0.5f, 0.5f});
        for (int s = 0; s < kSegments; ++s) {
            const float a0 = 2 * kPi * static_cast<float>(s) / kSegments;
            const float a1 = 2 * kPi * static_cast<float>(s + 1) / kSegments;
            const auto p0 = m.add({0.5f * std::cos(a0), y, 0.5f * std::sin(a0)}, n,
                                  {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)});
            const auto p1 = m.add({0.5f * std::cos(a1), y, 0.5f * std::sin(a1)}, n,
                                  {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)});
            m.tri(c, p0, p1);
        }
    }
    return Mesh::fromData(std::move(m.v), std::move(m.i), "cylinder");
}

// The one list of built-in names. It holds functions rather than meshes, so a shape is built when
// primitive first asks for it.
const std::map<std::string, MeshRef (*)()>& makers() {
    static const std::map<std::string, MeshRef (*)()> m = {
        {"box", makeBox},       {"plane", makePlane},     {"quad", makeQuad},
        {"sphere", makeSphere}, {"capsule", makeCapsule}, {"cylinder", makeCylinder}};
    return m;
}

bool readNumbers(const nlohmann::json& j, const char* key, size_t group, std::vector<float>& out,
                 std::string& error) {
    // An absent key is no error and leaves out empty, which is how parse tells that normals or uvs
    // were not given.
    if (!j.contains(key)) return true;
    const auto& a = j[key];
    if (!a.is_array() || a.size() % group != 0) {
        error = std::string("\"") + key + "\" must be a list of numbers in groups of " +
                std::to_string(group);
        return false;
    }
    for (const auto& x : a) {
        float f = 0;
        if (!jsonToFloat(x, f)) {
            error = std::string("\"") + key +
                    "\" holds something that is not a number of the float range";
            return false;
        }
        out.push_back(f);
    }
    return true;
}

}  // namespace

Bounds Bounds::transformed(const Mat4& m) const {
    // Starts inside out, so the first corner sets both ends. All eight corners are needed because
    // a turn can make any of them outermost: a unit cube turned 45 degrees about y grows from 0.5
    // to about 0.707 in x and z. m must be affine, as w is dropped.
    Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(std::numeric_limits<float>::lowest())};
    for (int k = 0; k < 8; ++k) {
        const Vec3 corner((k & 1) ? max.x : min.x, (k & 2) ? max.y : min.y,
                          (k & 4) ? max.z : min.z);
        const Vec3 p = Vec3(m * Vec4(corner, 1.0f));
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

Mesh::~Mesh() {
    // A name of 0 means the mesh has no such GPU object, so there is nothing to queue.
    if (gpuVertexArray) gpu::queueRelease(gpu::Kind::VertexArray, gpuVertexArray);
    if (gpuVertexBuffer) gpu::queueRelease(gpu::Kind::Buffer, gpuVertexBuffer);
    if (gpuIndexBuffer) gpu::queueRelease(gpu::Kind::Buffer, gpuIndexBuffer);
}

bool Mesh::isPrimitiveName(const std::string& name) {
    return makers().count(name) > 0;
}

std::shared_ptr<Mesh> Mesh::primitive(const std::string& name) {
    // Keeps strong references, so equal names give the same mesh for the rest of the run. Unknown
    // names are not stored.
    static std::unordered_map<std::string, MeshRef> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto it = makers().find(name);
    if (it == makers().end()) return nullptr;
    return cache[name] = it->second();
}

std::shared_ptr<Mesh> Mesh::load(const std::string& name, std::string& error) {
    if (auto p = primitive(name)) return p;
    if (name.rfind("meshes/", 0) != 0 || name.size() < 12 ||
        name.substr(name.size() - 5) != ".json") {
        error = "unknown mesh \"" + name +
                "\" (built-in shapes: box, plane, quad, sphere, capsule, cylinder; " +
                "or a file meshes/NAME.json)";
        return nullptr;
    }
    // Weak references let a file's mesh go with its last user; the next load reads the file again.
    // Failures are not stored, so a file that appears later is found.
    static std::unordered_map<std::string, std::weak_ptr<Mesh>> cache;
    if (auto it = cache.find(name); it != cache.end())
        if (auto m = it->second.lock()) return m;
    auto text = Assets::readText(name);
    if (!text) {
        error = "mesh file \"" + name + "\" not found";
        return nullptr;
    }
    auto m = parse(*text, name, error);
    if (m) cache[name] = m;
    return m;
}

std::shared_ptr<Mesh> Mesh::parse(const std::string& text, const std::string& name,
                                  std::string& error) {
    // Puts the file's name before each reason and returns the null that parse passes on.
    const auto fail = [&](const std::string& why) {
        error = "mesh file \"" + name + "\": " + why;
        return nullptr;
    };
    std::string parseError;
    const auto parsed = parseJson(text, parseError);
    if (!parsed) return fail("not valid JSON: " + parseError);
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) return fail("not a JSON object");
    std::vector<float> pos, nor, uv;
    std::string why;
    if (!j.contains("positions")) return fail("no \"positions\"");
    if (!readNumbers(j, "positions", 3, pos, why) || !readNumbers(j, "normals", 3, nor, why) ||
        !readNumbers(j, "uvs", 2, uv, why))
        return fail(why);
    const size_t n = pos.size() / 3;
    if (n == 0) return fail("no vertices");
    if (!nor.empty() && nor.size() != pos.size())
        return fail("\"normals\" must have one normal per position");
    if (!uv.empty() && uv.size() / 2 != n) return fail("\"uvs\" must have one pair per position");
    std::vector<std::uint32_t> idx;
    if (j.contains("indices")) {
        const auto& a = j["indices"];
        if (!a.is_array() || a.size() % 3 != 0)
            return fail("\"indices\" must be a list of whole numbers in threes");
        for (const auto& x : a) {
            // Checked against n before use, because the normals below and later readers index the
            // vertices with these numbers directly.
            if (!x.is_number_integer() || x.get<long long>() < 0 ||
                x.get<long long>() >= static_cast<long long>(n))
                return fail("\"indices\" must be whole numbers from 0 to " + std::to_string(n - 1));
            idx.push_back(x.get<std::uint32_t>());
        }
    } else {
        // Without indices each three positions in a row are one triangle.
        if (n % 3 != 0) return fail("without \"indices\" the positions must come in threes");
        for (std::uint32_t k = 0; k < n; ++k) idx.push_back(k);
    }
    std::vector<Vertex> v(n);
    for (size_t k = 0; k < n; ++k) {
        v[k].position = Vec3(pos[3 * k], pos[3 * k + 1], pos[3 * k + 2]);
        v[k].normal = nor.empty() ? Vec3(0) : Vec3(nor[3 * k], nor[3 * k + 1], nor[3 * k + 2]);
        if (!uv.empty()) v[k].uv = Vec2(uv[2 * k], uv[2 * k + 1]);
    }
    // The cross product is as long as twice the triangle's area, so large faces pull a shared
    // normal more than small ones. The sums start from the zero normals set above.
    if (nor.empty())
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vec3 f = glm::cross(v[idx[t + 1]].position - v[idx[t]].position,
                                      v[idx[t + 2]].position - v[idx[t]].position);
            for (int c = 0; c < 3; ++c) v[idx[t + c]].normal += f;
        }
    for (auto& x : v) x.normal = normalizedOrZero(x.normal);
    return fromData(std::move(v), std::move(idx), name);
}

std::shared_ptr<Mesh> Mesh::fromData(std::vector<Vertex> vertices,
                                     std::vector<std::uint32_t> indices, std::string name) {
    auto m = std::make_shared<Mesh>();
    m->name_ = std::move(name);
    m->vertices_ = std::move(vertices);
    m->indices_ = std::move(indices);
    // Starts from the first vertex, not from zero, so a mesh away from the origin does not get a
    // box reaching back to it. An empty mesh keeps the zero box. Indices are taken as they come:
    // the caller vouches that they fit the vertices.
    if (!m->vertices_.empty()) {
        m->bounds_ = {m->vertices_[0].position, m->vertices_[0].position};
        for (const auto& x : m->vertices_) {
            m->bounds_.min = glm::min(m->bounds_.min, x.position);
            m->bounds_.max = glm::max(m->bounds_.max, x.position);
        }
    }
    return m;
}

}  // namespace engine
