#pragma once
// Draws a mesh at its object's placement with a material. The scene sets the mesh and the look
// the renderer starts with; renderers that start alike share one material. material() gives the
// renderer its own copy on first use (changes then affect this renderer only), sharedMaterial()
// the material it draws with now. The renderer draws while the component is enabled and its
// object active.
#include <cstdint>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Registry.h"

namespace engine {

class Renderer;

class MeshRenderer : public Component {
  public:
    MeshRef mesh;
    // The starting look (read when the renderer first needs its material).
    Color color{1, 1, 1, 1};
    TextureRef mainTexture;
    Vec2 textureOffset{0, 0};
    Vec2 textureScale{1, 1};
    Color emission{0, 0, 0, 1};
    bool transparent = false;

    Material& material();
    const MaterialRef& sharedMaterial();
    void setSharedMaterial(MaterialRef m);
    bool hasOwnMaterial() const { return ownMaterial_; }

    // World-space box around the mesh.
    Bounds worldBounds() const;

    // Enabled renderers whose objects are active, in the order they were enabled.
    static const std::vector<MeshRenderer*>& enabledRenderers();

    ~MeshRenderer() override;
    void onEnable() override;
    void onDisable() override;

    static void describe(Fields<MeshRenderer>& f) {
        f.field("mesh", &MeshRenderer::mesh)
            .field("color", &MeshRenderer::color)
            .field("mainTexture", &MeshRenderer::mainTexture)
            .field("textureOffset", &MeshRenderer::textureOffset)
            .field("textureScale", &MeshRenderer::textureScale)
            .field("emission", &MeshRenderer::emission)
            .field("transparent", &MeshRenderer::transparent);
    }

  private:
    friend class Renderer;
    MaterialRef material_;
    bool ownMaterial_ = false;
    // Kept by the renderer: how long the placement has stood still, and which merged batch of
    // still geometry holds this renderer (0: none).
    std::uint64_t seenVersion_ = 0;
    const Material* seenMaterial_ = nullptr;
    const Mesh* seenMesh_ = nullptr;
    int stillFrames_ = 0;
    std::uint64_t batch_ = 0;
    // Batches that lost a member since the renderer last looked.
    static std::vector<std::uint64_t>& leftBatches();
};

}  // namespace engine
