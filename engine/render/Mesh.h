#pragma once
// Triangle meshes kept on the CPU (bounds and picking work headless) and uploaded by the
// renderer when first drawn. Built-in shapes by name, or mesh data files "meshes/NAME.json":
//
//   { "positions": [x, y, z, ...], "normals": [x, y, z, ...], "uvs": [u, v, ...],
//     "indices": [a, b, c, ...] }
//
// normals and uvs may be left out (normals are then averaged from the faces, uvs are 0). A
// triangle's front is the side its cross product (b - a) x (c - a) points to.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Registry.h"

namespace engine {

struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
};

struct Bounds {
    Vec3 min{0}, max{0};
    Vec3 centre() const { return (min + max) * 0.5f; }
    Vec3 extents() const { return (max - min) * 0.5f; }
    // Box around this one after placing it with m.
    Bounds transformed(const Mat4& m) const;
};

class Mesh {
  public:
    ~Mesh();
    // Built-in shapes, all centred on the origin: "box" (1 unit cube), "plane" (10 x 10 in x-z,
    // facing up), "quad" (1 x 1 in x-y, facing -z), "sphere" (diameter 1), "capsule" and
    // "cylinder" (height 2, diameter 1, along y). Null for other names.
    static std::shared_ptr<Mesh> primitive(const std::string& name);
    // A built-in name or a mesh data file; null with the reason in error.
    static std::shared_ptr<Mesh> load(const std::string& name, std::string& error);
    static std::shared_ptr<Mesh> parse(const std::string& jsonText, const std::string& name,
                                       std::string& error);
    static std::shared_ptr<Mesh> fromData(std::vector<Vertex> vertices,
                                          std::vector<std::uint32_t> indices, std::string name);
    static bool isPrimitiveName(const std::string& name);

    const std::string& name() const { return name_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const Bounds& bounds() const { return bounds_; }

    // Owned by the renderer.
    mutable unsigned gpuVertexArray = 0, gpuVertexBuffer = 0, gpuIndexBuffer = 0;

  private:
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
};

using MeshRef = std::shared_ptr<Mesh>;

// Scene files name meshes as "box", "sphere", ... or "meshes/NAME.json"; null for none.
template <>
struct FieldTraits<MeshRef> {
    static const char* name() { return "mesh"; }
    static void read(const nlohmann::json& j, MeshRef& v, LoadContext&) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) LoadContext::fail("expected a mesh name, got " + detail::jsonKind(j));
        std::string error;
        v = Mesh::load(j.get<std::string>(), error);
        if (!v) LoadContext::fail(error);
    }
    static std::string write(const MeshRef& v) { return v ? v->name() : "none"; }
};

}  // namespace engine
