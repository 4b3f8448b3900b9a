#pragma once
// How a surface looks: a colour multiplied with the main texture, whose coordinates are tiled
// (textureScale) and shifted (textureOffset), an emitted colour that ignores the lights, and
// whether it is blended over what lies behind it (colour alpha × texture alpha).
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Material {
    Color color{1, 1, 1, 1};
    TextureRef mainTexture;  // null: white
    Vec2 textureOffset{0, 0};
    Vec2 textureScale{1, 1};
    Color emission{0, 0, 0, 1};
    bool transparent = false;

    bool sameLook(const Material& o) const {
        return color == o.color && mainTexture == o.mainTexture &&
               textureOffset == o.textureOffset && textureScale == o.textureScale &&
               emission == o.emission && transparent == o.transparent;
    }
    // One shared material for each distinct look, so renderers that look alike share it (and
    // are drawn together).
    static std::shared_ptr<Material> shared(const Material& look);
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace engine
