#pragma once
// An image: pixels kept on the CPU (sizes and hit tests work headless) and uploaded to the GPU
// by the renderer when first drawn. A texture that can make its pixels again (one read from an
// asset, a font's atlas) lets them go once uploaded, and makes them again when next asked.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Registry.h"

namespace engine {

class Texture {
public:
    // Larger images are refused before they are decoded (a GPU takes no more, and a small file
    // can claim far more).
    static constexpr int kMaxSide = 4096;
    ~Texture();
    // Cached by asset name ("textures/stone_wall.png"); null with a warning when the file is
    // missing or not an image. A file beside it ("textures/ui_panel.png.json") may give the
    // image a nine-slice border: {"border": [left, bottom, right, top]} in pixels.
    static std::shared_ptr<Texture> load(const std::string& assetName);
    // Decoded pixels held by the textures loaded from assets that are still in use (bytes).
    static std::size_t loadedBytes();
    static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                               std::string name = "(generated)");
    static std::shared_ptr<Texture> white();
    static void clearCache();

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    const std::vector<std::uint8_t>& pixels() const;  // RGBA, rows bottom-up
    // Pixels from each edge (left, bottom, right, top) that the user interface draws at their
    // own size while the rest stretches; all zero for an image drawn whole.
    const Vec4& border() const { return border_; }
    bool hasBorder() const { return border_ != Vec4(0); }
    // Clamped to the image: negative parts are zero, opposite parts leave at least a pixel.
    void setBorder(Vec4 border);
    // Changing pixels marks the texture for a new upload.
    void setPixels(std::vector<std::uint8_t> rgba);
    // How to make the pixels again (the same size); with one, releasePixels lets them go.
    void setRemake(std::function<std::vector<std::uint8_t>()> remake) { remake_ = std::move(remake); }
    // Called by the renderer once the GPU holds the pixels.
    void releasePixels() const;
    // Bytes of pixels held on the CPU now.
    std::size_t heldBytes() const { return pixels_.capacity(); }
    std::uint64_t revision() const { return revision_; }

    // Owned by the renderer.
    mutable unsigned gpuId = 0;
    mutable std::uint64_t gpuRevision = 0;
    mutable std::uint64_t gpuMipRevision = 0;  // the revision its mipmaps were made from

private:
    int width_ = 0, height_ = 0;
    std::string name_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool released_ = false;
    std::function<std::vector<std::uint8_t>()> remake_;
    Vec4 border_{0};
    std::uint64_t revision_ = 1;
};

using TextureRef = std::shared_ptr<Texture>;

// Scene files name textures by asset path: "textures/stone_wall.png", or null.
template <>
struct FieldTraits<TextureRef> {
    static const char* name() { return "texture"; }
    static void read(const nlohmann::json& j, TextureRef& v, LoadContext&) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) LoadContext::fail("expected a texture path, got " + detail::jsonKind(j));
        v = Texture::load(j.get<std::string>());
        if (!v) LoadContext::fail("missing or unreadable texture \"" + j.get<std::string>() + "\"");
    }
    static std::string write(const TextureRef& v) { return v ? v->name() : "none"; }
};

}  // namespace engine
