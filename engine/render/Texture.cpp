#include "engine/render/Texture.h"

#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/GpuQueue.h"

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace engine {
namespace {
std::unordered_map<std::string, std::weak_ptr<Texture>>& cache() {
    static std::unordered_map<std::string, std::weak_ptr<Texture>> c;
    return c;
}
}  // namespace

std::size_t Texture::loadedBytes() {
    std::size_t n = 0;
    for (auto& [name, weak] : cache())
        if (auto t = weak.lock()) n += t->pixels().size();
    return n;
}

std::shared_ptr<Texture> Texture::load(const std::string& name) {
    if (auto it = cache().find(name); it != cache().end())
        if (auto t = it->second.lock()) return t;
    auto data = Assets::readText(name);
    if (!data) {
        Log::warning("Texture ", name, " not found");
        return nullptr;
    }
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);  // rows bottom-up, as GL wants them
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(data->data()),
                                              static_cast<int>(data->size()), &w, &h, &n, 4);
    if (!px) {
        Log::warning("Texture ", name, " is not a readable image: ", stbi_failure_reason());
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    auto t = fromPixels(w, h, std::move(rgba), name);
    cache()[name] = t;
    return t;
}

std::shared_ptr<Texture> Texture::fromPixels(int w, int h, std::vector<std::uint8_t> rgba, std::string name) {
    auto t = std::make_shared<Texture>();
    t->width_ = w;
    t->height_ = h;
    t->name_ = std::move(name);
    t->pixels_ = std::move(rgba);
    return t;
}

std::shared_ptr<Texture> Texture::white() {
    static std::shared_ptr<Texture> w = fromPixels(1, 1, {255, 255, 255, 255}, "(white)");
    return w;
}

Texture::~Texture() {
    // Deleted by the renderer on its next frame, where a GL context is current.
    if (gpuId) gpu::queueRelease(gpu::Kind::Texture, gpuId);
}

void Texture::clearCache() { cache().clear(); }

void Texture::setPixels(std::vector<std::uint8_t> rgba) {
    pixels_ = std::move(rgba);
    ++revision_;
}

}  // namespace engine
