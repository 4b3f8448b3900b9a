/*
 * Turns clip time into moved vertices on a mesh the component owns. play chooses the clip and
 * freezes the shown pose to blend from; advance then samples, blends, skins and fills the mesh.
 * Both start with attach, so a model swapped from outside is picked up at the next call.
 */
#include "engine/render/SkinnedMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_COMPONENT(SkinnedMesh)

namespace {
const std::string kNone;
}

void SkinnedMesh::attach() {
    if (attached_ == model && mesh_) return;
    attached_ = model;
    // The clip pointer came from the former model, so it is dropped; the new model shows its rest
    // pose until a clip is played.
    current_ = nullptr;
    posed_ = false;
    mesh_ = nullptr;
    if (!model) return;
    // A mesh of its own: several figures share the model but each holds its own pose.
    mesh_ = Mesh::fromData(model->mesh->vertices(), model->mesh->indices(), model->name);
    pose_ = model->restPose();
    fade_ = 1;
}

void SkinnedMesh::onEnable() {
    attach();
    if (playAutomatically && !clip.empty() && !current_) play(clip);
}

bool SkinnedMesh::play(const std::string& name) {
    attach();
    if (!model) return false;
    const ModelClip* c = model->findClip(name);
    if (!c) {
        Log::warning("SkinnedMesh on ", gameObject().name(), ": ", model->name, " has no clip \"",
                     name, "\"");
        return false;
    }
    if (c == current_) return true;
    // Blend out of the pose as it is now shown, not out of the clip it came from.
    if (posed_ && blendTime > 0) {
        from_ = pose_;
        fade_ = 0;
    } else {
        fade_ = 1;
    }
    current_ = c;
    clip = name;
    time_ = 0;
    return true;
}

const std::string& SkinnedMesh::playing() const {
    return current_ ? current_->name : kNone;
}

void SkinnedMesh::advance(float dt) {
    attach();
    if (!model || !model->skinned()) return;
    if (auto* r = gameObject().getComponent<MeshRenderer>(); r && r->mesh != mesh_) r->mesh = mesh_;
    // A first pose or an unfinished fade still goes through when dt is 0.
    if (posed_ && dt == 0 && fade_ >= 1) return;  // paused: the pose stands
    if (current_) {
        // speed scales the clip's time but not the fade, which runs on plain dt.
        time_ += static_cast<double>(dt) * speed;
        model->sample(*current_, time_, pose_);
    } else if (!posed_) {
        pose_ = model->restPose();
    }
    if (fade_ < 1) {
        // With blendTime 0.2 and dt 0.05 the fade gains 0.25 a call. A blendTime set to 0 in
        // mid-fade ends it at once, without dividing by zero.
        fade_ = blendTime > 0 ? std::min(1.0f, fade_ + dt / blendTime) : 1.0f;
        // The blend is written into a copy, so from_ stays frozen for the following frames.
        scratch_ = from_;
        blendPose(scratch_, pose_, fade_);
        pose_ = scratch_;
    }
    model->skinVertices(model->skinMatrices(pose_), vertices_);
    mesh_->setVertices(vertices_);
    posed_ = true;
}

void SkinnedMesh::lateUpdate() {
    advance(Time::deltaTime());
}

}  // namespace engine
