// The asset table, the WAV and PNG encoders, and writing everything to disk.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "assetgen/assetgen.h"
#include "png.h"
#include "recipes.h"

namespace assetgen {
namespace {

// The name lists are copied from the recipe tables in the same order, so position i in a list and
// in its table refer to the same asset.
struct Catalog {
    std::vector<recipes::SoundRecipe> sounds;
    std::vector<recipes::TextureRecipe> textures;
    std::vector<std::string> soundNames, textureNames;

    // The call order sets the order of the public name lists and so the order in which generateAll
    // writes. It does not affect seeds, which come from names. If two recipes shared a name,
    // lookups would find only the one added first.
    Catalog() {
        recipes::addFoley(sounds);
        recipes::addVoices(sounds);
        recipes::addTones(sounds);
        recipes::addMusic(sounds);
        recipes::addPrisonSounds(sounds);
        recipes::addVaultSounds(sounds);
        recipes::addSurfaces(textures);
        recipes::addFigures(textures);
        recipes::addInterface(textures);
        recipes::addPrisonSurfaces(textures);
        recipes::addVault(textures);
        for (const auto& s : sounds) soundNames.push_back(s.name);
        for (const auto& t : textures) textureNames.push_back(t.name);
    }
};

const Catalog& catalog() {
    // Built on first use and kept until the program ends, so the references handed out by
    // soundNames and textureNames stay valid.
    static const Catalog c;
    return c;
}

// Low byte first, as WAV requires: 0xAC44 (44100) becomes 44 AC. Bits above the lowest 16 are
// dropped.
void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v & 0xffu));
    b.push_back(std::uint8_t((v >> 8) & 0xffu));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xffffu);
    put16(b, v >> 16);
}
// Copies exactly four characters without a terminator, so "fmt " needs its trailing space.
void putTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) throw std::runtime_error("cannot open " + path.string() + " for writing");
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Buffered data may reach the disk only on closing, so the state is tested afterwards to catch
    // a late failure such as a full disk.
    f.close();
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

void makeDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // If creation failed, the test stops there and ec keeps that first error for the message.
    // Otherwise is_directory may replace it.
    if (ec || !std::filesystem::is_directory(dir, ec))
        throw std::runtime_error("cannot create folder " + dir.string() +
                                 (ec ? ": " + ec.message() : ""));
}

}  // namespace

const std::vector<std::string>& soundNames() {
    return catalog().soundNames;
}
const std::vector<std::string>& textureNames() {
    return catalog().textureNames;
}

Sound makeSound(const std::string& name) {
    const auto& list = catalog().sounds;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.name == name; });
    if (it == list.end()) throw std::invalid_argument("unknown sound: " + name);
    // A fresh generator seeded from the name makes the result independent of which assets were
    // made before.
    Rng rng(seedOf(name));
    dsp::Signal sig = it->make(rng);
    Sound out;
    out.sampleRate = sig.rate;
    out.loop = it->loop;
    out.samples.reserve(sig.size());
    for (double v : sig.s) {
        // Must come before the conversion, because casting NaN to an integer is undefined.
        if (!std::isfinite(v))
            throw std::runtime_error("sound " + name + " produced a non-finite sample");
        // Clamps, then rounds to nearest: 0.5 gives 16384 and -1.0 gives -32767, so -32768 is not
        // produced.
        double q = std::floor(fm::clamp(v, -1.0, 1.0) * 32767.0 + 0.5);
        out.samples.push_back(std::int16_t(q));
    }
    return out;
}

Image makeTexture(const std::string& name) {
    const auto& list = catalog().textures;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& r) { return r.name == name; });
    if (it == list.end()) throw std::invalid_argument("unknown texture: " + name);
    Rng rng(seedOf(name));
    Image out = img::toImage(it->make(rng), it->channels);
    out.border = it->border;
    return out;
}

std::vector<std::uint8_t> encodeWav(const Sound& sound) {
    std::vector<std::uint8_t> b;
    auto dataBytes = std::uint32_t(sound.samples.size() * 2);
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    // The 44-byte header less the first 8 bytes leaves 36. Ten samples give 20 data bytes, a value
    // of 56 here and a file of 64 bytes.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, std::uint32_t(sound.sampleRate));
    put32(b, std::uint32_t(sound.sampleRate) * 2);
    // Bytes per sample frame, followed by bits per sample.
    put16(b, 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (std::int16_t s : sound.samples) put16(b, std::uint16_t(s));
    return b;
}

std::vector<std::uint8_t> encodePng(const Image& image) {
    // Signs are checked before the casts, which would turn a negative size into a huge one.
    if (image.width <= 0 || image.height <= 0 || (image.channels != 3 && image.channels != 4) ||
        image.pixels.size() !=
            std::size_t(image.width) * std::size_t(image.height) * std::size_t(image.channels))
        throw std::runtime_error("malformed image: size and pixel data disagree");
    return png::encode(image.width, image.height, image.channels, image.pixels.data());
}

std::vector<std::uint8_t> encodeBorder(const Image& image) {
    // generateAll takes the empty result as the signal to write no border file.
    if (image.border == std::array<int, 4>{}) return {};
    std::string text = "{\"border\": [";
    for (int i = 0; i < 4; ++i) text += (i ? ", " : "") + std::to_string(image.border[i]);
    text += "]}\n";
    return {text.begin(), text.end()};
}

Summary generateAll(const std::filesystem::path& outdir) {
    // An empty path would otherwise put both folders in the current directory.
    if (outdir.empty()) throw std::runtime_error("no output folder given");
    const auto soundDir = outdir / "sounds", textureDir = outdir / "textures";
    // Both folders must exist before the loops, since opening a file does not create its parent. A
    // failure later on leaves the files already written in place.
    makeDir(soundDir);
    makeDir(textureDir);
    Summary sum;
    for (const std::string& name : soundNames()) {
        auto bytes = encodeWav(makeSound(name));
        writeFile(soundDir / (name + ".wav"), bytes);
        sum.bytes += bytes.size();
        ++sum.sounds;
    }
    for (const std::string& name : textureNames()) {
        const Image image = makeTexture(name);
        auto bytes = encodePng(image);
        writeFile(textureDir / (name + ".png"), bytes);
        sum.bytes += bytes.size();
        if (auto border = encodeBorder(image); !border.empty()) {
            writeFile(textureDir / (name + ".png.json"), border);
            sum.bytes += border.size();
        }
        ++sum.textures;
    }
    return sum;
}

}  // namespace assetgen
