/*
 * Creates a temporary folder named from a tag and the process id, fills it with small WAV and text
 * files on request, and hands its path to a runtime through options(). The constructor makes the
 * subfolder that wav() writes into, and the destructor deletes the whole tree, so the object must
 * live as long as the files are in use.
 */
#pragma once
// A temporary asset folder for tests, with helpers to write small sound files into it.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"

namespace testsupport {

class TempAssets {
public:
    explicit TempAssets(const std::string& tag)
        : root_(std::filesystem::temp_directory_path() / ("vorrelle-test-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_ / "sounds");
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "prefabs");
    }
    ~TempAssets() { std::filesystem::remove_all(root_); }
    // A copy would delete the same folder when destroyed, taking the files away from the original.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Mono 16-bit WAV of a quiet tone, `seconds` long.
    std::string wav(const std::string& name, double seconds) const {
        const int rate = 8000;
        const auto n = static_cast<std::uint32_t>(seconds * rate);
        std::ofstream f(root_ / "sounds" / (name + ".wav"), std::ios::binary);
        auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
        f.write("RIFF", 4);
        // The RIFF size leaves out the first 8 bytes of the file: 44 header bytes minus 8 gives
        // 36, plus two bytes per sample.
        u32(36 + n * 2);
        f.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        f.write("data", 4);
        u32(n * 2);
        // A square wave with a 40-sample period, so 200 Hz at this rate, at about 6% of full
        // scale.
        for (std::uint32_t i = 0; i < n; ++i) u16(static_cast<std::uint16_t>((i % 40) < 20 ? 2000 : -2000));
        return "sounds/" + name + ".wav";
    }
    void file(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << text;
    }
    // Options for a headless runtime that sees these assets first, then the game's own.
    engine::RuntimeOptions options() const {
        engine::RuntimeOptions o;
        o.assetRoots = {root_.string()};
        return o;
    }
    std::string root() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

}  // namespace testsupport
