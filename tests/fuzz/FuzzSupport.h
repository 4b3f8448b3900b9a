#pragma once
// Shared by the fuzz targets: a quiet log, a private asset folder that the input is written
// into, and a headless runtime that sees that folder before the game's own assets.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "BuildSettings.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"

namespace fuzzsupport {

class Session {
  public:
    explicit Session(const std::string& tag)
        : root_(std::filesystem::temp_directory_path() /
                ("vorrelle-fuzz-" + tag + "-" + std::to_string(::getpid()))) {
        engine::Log::setEchoToStderr(false);
        std::filesystem::create_directories(root_);
    }
    // The runtime is left alone: by the time a static session goes, the engine's own statics
    // that its world would unregister from may be gone. It stays reachable through runtime_.
    ~Session() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string write(const std::string& relative, const std::uint8_t* data,
                      std::size_t size) const {
        const auto p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), size);
        return p.string();
    }
    std::string write(const std::string& relative, const std::string& content) const {
        return write(relative, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    }
    // Made on first use and kept: a runtime for every input would be most of the work.
    engine::Runtime& runtime() {
        if (!runtime_) {
            engine::RuntimeOptions o;
            o.assetRoots = {root_.string(), buildsettings::sourceAssetDir,
                            buildsettings::generatedAssetDir};
            o.seeded = true;
            runtime_ = new engine::Runtime(o);
        }
        return *runtime_;
    }
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path root_;
    engine::Runtime* runtime_ = nullptr;
};

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzzsupport
