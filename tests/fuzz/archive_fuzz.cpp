// Asset archives: the input is a zip. It is opened as the game opens --assets, and every image
// and sound in it is decoded as a level would; nothing may crash, hang or take memory beyond
// what the entries really hold.
#include <algorithm>
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/AssetPack.h"
#include "engine/core/Assets.h"
#include "engine/render/Texture.h"

namespace {
bool endsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzsupport::Session session("archive");
    const std::string path = session.write("pack.zip", data, size);
    std::string error;
    if (!engine::Assets::setRoots({path}, &error)) return 0;
    const auto pack = engine::AssetPack::open(path, error);
    if (!pack) return 0;
    // In a stable order, and not too many: a zip of ten thousand entries is one the fuzzer
    // can make in a few bytes per entry.
    std::vector<std::string> names(pack->names().begin(), pack->names().end());
    std::sort(names.begin(), names.end());
    if (names.size() > 32) names.resize(32);
    for (const std::string& name : names) {
        if (!engine::Assets::isSafeName(name)) continue;
        if (endsWith(name, ".png") || endsWith(name, ".jpg")) {
            if (auto t = engine::Texture::load(name))
                if (t->pixels().size() != static_cast<std::size_t>(t->width()) * t->height() * 4) std::abort();
        } else if (endsWith(name, ".wav") || endsWith(name, ".ogg") || endsWith(name, ".flac")) {
            // Decoded, a clip is as long as its samples (none when it cannot be decoded).
            if (auto c = engine::AudioClip::load(name, &error))
                if (const auto& s = c->samples();
                    !s.empty() && s.size() != static_cast<std::size_t>(c->frames()) * c->channels())
                    std::abort();
        } else {
            engine::Assets::readText(name, &error);
        }
    }
    engine::AudioClip::clearCache();
    return 0;
}
