// Deterministic generator for the game's sounds and textures.
//
// Every asset is synthesised from a fixed seed derived from its name, using only integer
// PRNGs and our own floating-point math, so the output is byte-identical on every run and
// every machine.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// 16-bit PCM mono.
struct Sound {
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
    bool loop = false;  // made to repeat seamlessly (the last sample runs on into the first)

    double seconds() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0.0; }
};

// 8-bit pixels, rows top to bottom, channels 3 (RGB) or 4 (RGBA).
struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<std::uint8_t> pixels;
    // Interface art drawn nine-sliced: the pixels from each edge (left, bottom, right, top) that
    // keep their size, so rounded corners are never stretched. All zero for other images.
    std::array<int, 4> border{};
};

const std::vector<std::string>& soundNames();
const std::vector<std::string>& textureNames();

// Both throw std::invalid_argument for a name that is not in the lists above.
Sound makeSound(const std::string& name);
Image makeTexture(const std::string& name);

std::vector<std::uint8_t> encodeWav(const Sound& sound);
// Throws std::runtime_error if the image is malformed.
std::vector<std::uint8_t> encodePng(const Image& image);
// The file beside a bordered image's PNG (NAME.png.json) that tells the game its border:
// {"border": [left, bottom, right, top]}. Empty for an image without a border.
std::vector<std::uint8_t> encodeBorder(const Image& image);

struct Summary {
    int sounds = 0;
    int textures = 0;
    std::uintmax_t bytes = 0;
};

// Writes outdir/sounds/NAME.wav and outdir/textures/NAME.png (with NAME.png.json for a
// bordered image), creating the folders.
// Throws std::runtime_error with a one-line reason on any failure.
Summary generateAll(const std::filesystem::path& outdir);

}  // namespace assetgen
