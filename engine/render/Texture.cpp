#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Json.h"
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

// The border from the file beside the image, if there is one; a malformed file draws the image
// whole, with a warning naming it.
void readBorder(Texture& t, const std::string& imageName) {
    const std::string name = imageName + ".json";
    if (!Assets::exists(name)) return;
    std::string error;
    const auto text = Assets::readText(name, &error);
    if (!text) {
        Log::warning("Texture border ", name, ": ", error);
        return;
    }
    const auto j = parseJson(*text, error);
    if (!j) {
        Log::warning("Texture border ", name, " is not valid JSON: ", error);
        return;
    }
    const auto it = j->is_object() ? j->find("border") : j->end();
    bool ok = it != j->end() && it->is_array() && it->size() == 4;
    Vec4 border(0);
    for (int i = 0; ok && i < 4; ++i) {
        const auto& v = (*it)[static_cast<size_t>(i)];
        ok = v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0 &&
             v.get<double>() <= 1e6;
        if (ok) border[i] = static_cast<float>(v.get<double>());
    }
    if (!ok) {
        Log::warning("Texture border ", name,
                     " needs \"border\": [left, bottom, right, top], four pixel counts");
        return;
    }
    const Vec4 before = border;
    t.setBorder(border);
    if (t.border() != before)
        Log::warning("Texture border ", name, " does not fit the ", t.width(), "x", t.height(),
                     " image; it is made smaller");
}
}  // namespace

std::size_t Texture::loadedBytes() {
    std::size_t n = 0;
    for (auto& [name, weak] : cache())
        if (auto t = weak.lock()) n += t->heldBytes();
    return n;
}

namespace {
// RGBA rows bottom-up, or empty (with a warning) when the data is no image.
std::vector<std::uint8_t> decode(const std::string& name, const std::string& data, int& w, int& h) {
    int n = 0;
    if (data.size() > static_cast<size_t>(INT32_MAX)) {
        Log::warning("Texture ", name, " is too large a file to be an image");
        return {};
    }
    // The size in the header first: a small file can claim a picture of gigabytes.
    if (!stbi_info_from_memory(reinterpret_cast<const unsigned char*>(data.data()),
                               static_cast<int>(data.size()), &w, &h, &n)) {
        Log::warning("Texture ", name, " is not a readable image: ", stbi_failure_reason());
        return {};
    }
    if (w <= 0 || h <= 0 || w > Texture::kMaxSide || h > Texture::kMaxSide) {
        Log::warning("Texture ", name, " is ", w, "x", h, " pixels; images are at most ",
                     Texture::kMaxSide, " on a side");
        return {};
    }
    stbi_set_flip_vertically_on_load(1);  // rows bottom-up, as GL wants them
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(data.data()),
                                              static_cast<int>(data.size()), &w, &h, &n, 4);
    if (!px) {
        Log::warning("Texture ", name, " is not a readable image: ", stbi_failure_reason());
        return {};
    }
    std::vector<std::uint8_t> rgba(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    return rgba;
}
}  // namespace

const std::vector<std::uint8_t>& Texture::pixels() const {
    if (released_) {
        released_ = false;
        pixels_ = remake_();
    }
    return pixels_;
}

void Texture::releasePixels() const {
    if (!remake_ || released_) return;
    std::vector<std::uint8_t>().swap(pixels_);
    released_ = true;
}

std::shared_ptr<Texture> Texture::load(const std::string& name) {
    if (auto it = cache().find(name); it != cache().end())
        if (auto t = it->second.lock()) return t;
    auto data = Assets::readText(name);
    if (!data) {
        Log::warning("Texture ", name, " not found");
        return nullptr;
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba = decode(name, *data, w, h);
    if (rgba.empty()) return nullptr;
    auto t = fromPixels(w, h, std::move(rgba), name);
    readBorder(*t, name);
    // Read again from the asset; a file changed or gone since then draws as the renderer's
    // placeholder rather than at another size.
    t->setRemake([name, w, h] {
        auto again = Assets::readText(name);
        int w2 = 0, h2 = 0;
        std::vector<std::uint8_t> px = again ? decode(name, *again, w2, h2) : std::vector<std::uint8_t>{};
        if (w2 != w || h2 != h) px.clear();
        return px;
    });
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

// An id of 0 means nothing was uploaded, as in headless runs.
Texture::~Texture() {
    // Deleted by the renderer on its next frame, where a GL context is current.
    if (gpuId) gpu::queueRelease(gpu::Kind::Texture, gpuId);
}

void Texture::clearCache() { cache().clear(); }

void Texture::setBorder(Vec4 b) {
    for (int i = 0; i < 4; ++i) b[i] = std::max(0.0f, std::floor(b[i]));
    // Opposite borders share out the image but one pixel, which is left to stretch.
    auto fit = [](float& lo, float& hi, int size) {
        const float room = static_cast<float>(std::max(0, size - 1));
        if (lo + hi <= room) return;
        const float k = room / (lo + hi);
        lo = std::floor(lo * k);
        hi = std::floor(hi * k);
    };
    fit(b.x, b.z, width_);
    fit(b.y, b.w, height_);
    border_ = b;
}

void Texture::setPixels(std::vector<std::uint8_t> rgba) {
    pixels_ = std::move(rgba);
    released_ = false;
    ++revision_;
}

}  // namespace engine
