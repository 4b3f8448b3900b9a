#pragma once
// Models from glTF 2.0 binary files ("meshes/NAME.glb"), read with tinygltf: the triangles of
// every mesh of the file's scene merged into one Mesh, and, when the file has a skin, its
// skeleton and its animations.
//
// glTF's space is right-handed and ours left-handed: everything is mirrored in x on load (and
// triangles turned over to keep their fronts). Meshes placed by nodes without a skin take their
// node's placement; a skinned mesh is in the skin's bind space, as glTF defines it.
//
// Limits, each refused with a reason naming the file: one skin, at most kMaxJoints joints,
// four weights a vertex, triangle lists only, no buffers outside the file. Images and
// materials in the file are ignored: the scene gives the look.
//
// An animation plays in a loop unless its "extras" say {"wrap": "once"} (it then holds its
// last pose).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

struct SkinWeights {
    std::array<std::uint8_t, 4> joints{};
    Vec4 weights{0};  // sum to 1
};

struct ModelJoint {
    std::string name;
    int parent = -1;  // index of the parent joint; -1 for a root of the skeleton
    Mat4 rootPlacement{1.0f};  // for a root: the placement of the nodes above it
    Vec3 translation{0};
    Quat rotation{kIdentityQuat};
    Vec3 scale{1};
    Mat4 inverseBind{1.0f};
};

struct ModelChannel {
    enum class Path { Translation, Rotation, Scale };
    int joint = 0;
    Path path = Path::Translation;
    bool step = false;  // held between keys instead of blended
    std::vector<float> times;  // rising
    std::vector<Vec4> values;  // xyz for translation and scale, a quaternion (x, y, z, w)
};

struct ModelClip {
    std::string name;
    float length = 0;
    bool loop = true;
    std::vector<ModelChannel> channels;
};

// A skeleton's pose: each joint's local translation, rotation and scale.
struct Pose {
    std::vector<Vec3> translation;
    std::vector<Quat> rotation;
    std::vector<Vec3> scale;
};

class Model {
  public:
    static constexpr int kMaxJoints = 64;

    // Cached by name; null with the reason in error.
    static std::shared_ptr<const Model> load(const std::string& name, std::string& error);
    static std::shared_ptr<Model> parse(const std::uint8_t* data, std::size_t size,
                                        const std::string& name, std::string& error);

    std::string name;
    MeshRef mesh;                      // in the bind pose
    std::vector<SkinWeights> skin;     // one a vertex of mesh; empty when not skinned
    std::vector<ModelJoint> joints;    // parents before children
    std::vector<ModelClip> clips;

    bool skinned() const { return !skin.empty(); }
    const ModelClip* findClip(const std::string& clipName) const;

    Pose restPose() const;
    // The clip's pose at a time in seconds (wrapped or held as the clip says).
    void sample(const ModelClip& clip, double time, Pose& out) const;
    // Each joint's placement in model space for the pose.
    std::vector<Mat4> jointPlacements(const Pose& pose) const;
    // The skinning matrices (placement × inverse bind) for the pose.
    std::vector<Mat4> skinMatrices(const Pose& pose) const;
    // The mesh's vertices moved by skinning matrices.
    void skinVertices(const std::vector<Mat4>& matrices, std::vector<Vertex>& out) const;
};

using ModelRef = std::shared_ptr<const Model>;

// Blends b over a by t (0: a, 1: b).
void blendPose(Pose& a, const Pose& b, float t);

}  // namespace engine
