/*
 * Turns relative asset names into paths on disk and reads files through SDL. readText asks resolve
 * for a full path and hands it to readFile, which does no name check of its own. The root list is
 * shared static state, so lookups come back empty until setRoots has filled it.
 */
#include "engine/core/Assets.h"

#include <SDL_rwops.h>

#include <filesystem>

namespace engine {
namespace {
std::vector<std::string>& rootList() {
    static std::vector<std::string> r;
    return r;
}
}  // namespace

void Assets::setRoots(std::vector<std::string> roots) { rootList() = std::move(roots); }
const std::vector<std::string>& Assets::roots() { return rootList(); }

bool Assets::isSafeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    // Whole components are compared, so "a..b" passes while "x/../y" is refused.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

std::string Assets::resolve(const std::string& name) {
    if (!isSafeName(name)) return {};
    std::error_code ec;
    for (const auto& root : rootList()) {
        std::filesystem::path p = std::filesystem::path(root) / name;
        // Passing ec makes a failed lookup count as a miss instead of throwing.
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::optional<std::string> Assets::readFile(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string data;
    char buf[16384];
    size_t n;
    while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) data.append(buf, n);
    SDL_RWclose(rw);
    return data;
}

std::optional<std::string> Assets::readText(const std::string& name) {
    const std::string p = resolve(name);
    if (p.empty()) return std::nullopt;
    return readFile(p);
}

}  // namespace engine
