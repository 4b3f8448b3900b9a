/*
 * Tracks the enabled mesh renderers and settles which material each draws with. sharedMaterial()
 * builds a pooled one from the starting look when none is set, material() replaces it with a
 * private copy, and setSharedMaterial() overrides either.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<MeshRenderer*>& enabledList() {
    static std::vector<MeshRenderer*> list;
    return list;
}
}  // namespace

ENGINE_COMPONENT(MeshRenderer)

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
    return enabledList();
}

std::vector<std::uint64_t>& MeshRenderer::leftBatches() {
    static std::vector<std::uint64_t> list;
    return list;
}

MeshRenderer::~MeshRenderer() {
    onDisable();
}

void MeshRenderer::onEnable() {
    enabledList().push_back(this);
}

void MeshRenderer::onDisable() {
    auto& l = enabledList();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    // The batch that held it is rebuilt without it.
    if (batch_) leftBatches().push_back(batch_);
    // Cleared so that a second call, such as the destructor's after a normal disable, does not
    // report the batch again.
    batch_ = 0;
    stillFrames_ = 0;
}

const MaterialRef& MeshRenderer::sharedMaterial() {
    if (!material_) {
        Material look;
        look.color = color;
        look.mainTexture = mainTexture;
        look.textureOffset = textureOffset;
        look.textureScale = textureScale;
        look.emission = emission;
        look.transparent = transparent;
        material_ = Material::shared(look);
    }
    return material_;
}

Material& MeshRenderer::material() {
    if (!ownMaterial_) {
        material_ = std::make_shared<Material>(*sharedMaterial());
        ownMaterial_ = true;
    }
    return *material_;
}

void MeshRenderer::setSharedMaterial(MaterialRef m) {
    // Passing null drops the current material, private copy included; the next sharedMaterial()
    // then builds one from the starting look fields as they are at that time.
    material_ = std::move(m);
    ownMaterial_ = false;
}

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) {
        const Vec3 p = transform().position();
        return {p, p};
    }
    return mesh->bounds().transformed(transform().localToWorldMatrix());
}

}  // namespace engine
