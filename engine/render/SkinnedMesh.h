#pragma once
// Plays a glTF model's skeletal clips on its skinned mesh, which the MeshRenderer on the same
// object draws (the component gives the renderer a mesh of its own and moves its vertices each
// frame). Changing clip blends from the pose shown over blendTime seconds.
//
//   {"type": "SkinnedMesh", "model": "meshes/vorrelle.glb", "clip": "idle"}
//   skinned->play("walk");   // the playing clip: carries on where it is
//
// Clips advance in game time in lateUpdate, after the frame's updates and transform clips. A
// clip marked "once" in the file holds its last pose at its end; others loop.
#include <string>

#include "engine/render/Model.h"
#include "engine/scene/Registry.h"

namespace engine {

class MeshRenderer;

template <>
struct FieldTraits<ModelRef> {
    static const char* name() { return "model"; }
    static void read(const nlohmann::json& j, ModelRef& v, LoadContext&) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) LoadContext::fail("expected a model file, got " + detail::jsonKind(j));
        std::string error;
        v = Model::load(j.get<std::string>(), error);
        if (!v) LoadContext::fail(error);
    }
    static std::string write(const ModelRef& v) { return v ? v->name : "none"; }
};

class SkinnedMesh : public Component {
  public:
    ModelRef model;
    std::string clip;  // played when enabled with playAutomatically; "" holds the rest pose
    bool playAutomatically = true;
    float blendTime = 0.2f;
    float speed = 1;

    // False, with a warning, for a clip the model lacks.
    bool play(const std::string& name);
    const std::string& playing() const;
    double time() const { return time_; }
    // Moves the clip on by dt seconds and poses the mesh (lateUpdate does it each frame).
    void advance(float dt);
    const Pose& pose() const { return pose_; }
    const MeshRef& mesh() const { return mesh_; }

    void onEnable() override;
    void lateUpdate() override;

    static void describe(Fields<SkinnedMesh>& f) {
        f.field("model", &SkinnedMesh::model)
            .field("clip", &SkinnedMesh::clip)
            .field("playAutomatically", &SkinnedMesh::playAutomatically)
            .field("blendTime", &SkinnedMesh::blendTime)
            .field("speed", &SkinnedMesh::speed)
            .op("play", &SkinnedMesh::play);
    }

  private:
    void attach();
    ModelRef attached_;
    MeshRef mesh_;
    const ModelClip* current_ = nullptr;
    double time_ = 0;
    // The pose being left, frozen where it was, and how far the blend to the new clip is.
    Pose from_;
    float fade_ = 1;
    Pose pose_, scratch_;
    std::vector<Vertex> vertices_;
    bool posed_ = false;
};

}  // namespace engine
