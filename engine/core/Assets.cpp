/*
 * Finds assets by name across an ordered list of roots, directories and zip archives alike, and
 * reads them into strings. setRoots must run first: it opens the archives and stores them beside
 * the list, in statics that the other functions share. resolve joins root and name into one path,
 * and readFile takes that path apart again with packOf to tell an archive entry from a file on
 * disk. readText chains the two.
 */
#include "engine/core/Assets.h"

#include <SDL_rwops.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/AssetPack.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {
std::vector<std::string>& rootList() {
    static std::vector<std::string> r;
    return r;
}
// The open archives among the roots, by root.
std::map<std::string, std::unique_ptr<AssetPack>>& packs() {
    static std::map<std::string, std::unique_ptr<AssetPack>> p;
    return p;
}
bool isPackName(const std::string& root) {
    return root.size() > 4 && root.compare(root.size() - 4, 4, ".zip") == 0;
}
// The archive and entry a resolved path names ("ARCHIVE.zip/scenes/Menu.json"), if any.
const AssetPack* packOf(const std::string& path, std::string& entry) {
    // For root "data.zip" (8 characters), "data.zip/a.json" has its slash at index 8 and gives
    // entry "a.json"; "data.zip2/a.json" fails the slash test. entry is left alone when nothing
    // matches.
    for (const auto& [root, pack] : packs())
        if (path.size() > root.size() + 1 && path.compare(0, root.size(), root) == 0 &&
            path[root.size()] == '/') {
            entry = path.substr(root.size() + 1);
            return pack.get();
        }
    return nullptr;
}
}  // namespace

bool Assets::setRoots(std::vector<std::string> roots, std::string* error) {
    bool ok = true;
    std::map<std::string, std::unique_ptr<AssetPack>> open;
    for (const auto& root : roots) {
        if (!isPackName(root)) continue;
        // An archive that is already open is moved over rather than opened again; a new root gets
        // an empty slot here, which is filled below or erased.
        auto& kept = packs()[root];
        if (!kept) {
            std::string why;
            kept = AssetPack::open(root, why);
            if (!kept) {
                ok = false;
                if (error)
                    *error = why;
                else
                    Log::warning(why);
                packs().erase(root);
                continue;
            }
        }
        open[root] = std::move(kept);
    }
    // Archives whose roots are no longer listed close here. A root that failed to open stays in
    // the list, and resolve passes over it because it has no pack.
    packs() = std::move(open);
    rootList() = std::move(roots);
    return ok;
}
const std::vector<std::string>& Assets::roots() { return rootList(); }

bool Assets::isSafeName(const std::string& name) {
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos) return false;
    // Compared part by part, so "a/../b" is refused while "a..b" is allowed.
    for (const auto& part : std::filesystem::path(name))
        if (part == "..") return false;
    return true;
}

std::string Assets::resolve(const std::string& name) {
    if (!isSafeName(name)) return {};
    std::error_code ec;
    for (const auto& root : rootList()) {
        if (isPackName(root)) {
            auto it = packs().find(root);
            // Joined with a plain slash because packOf splits at one.
            if (it != packs().end() && it->second->contains(name)) return root + "/" + name;
            continue;
        }
        std::filesystem::path p = std::filesystem::path(root) / name;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::optional<std::string> Assets::readFile(const std::string& path, std::string* error,
                                            std::size_t maxBytes) {
    auto failed = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::string entry;
    const AssetPack* pack = packOf(path, entry);
    SDL_RWops* rw = nullptr;
    if (pack) {
        rw = pack->openEntry(entry);
    } else {
        std::string data, why;
        const platform::ReadResult r = platform::readFile(path, maxBytes, data, why);
        if (r == platform::ReadResult::Ok) return data;
        // A path that is not on disk may still be in the application package, which SDL reads.
        if (r != platform::ReadResult::Missing) return failed(why);
        rw = SDL_RWFromFile(path.c_str(), "rb");
    }
    if (!rw) return failed(path + " cannot be read");
    std::string data;
    // Room for the whole file at once where its size is known: growing by doubling would leave
    // a font's worth of slack behind (fonts are kept for their lifetime).
    const Sint64 size = SDL_RWsize(rw);
    // The size is only a hint: it is negative when unknown, and one above maxBytes reserves
    // nothing. The limit is enforced on the bytes read.
    if (size > 0 && static_cast<std::uint64_t>(size) <= maxBytes)
        data.reserve(static_cast<std::size_t>(size));
    char buf[16384];
    size_t n;
    while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) {
        // Tested before appending, so data never exceeds maxBytes; exactly that many bytes pass.
        // The default limit is told as 67108864 >> 10 = 65536 KiB.
        if (data.size() + n > maxBytes) {
            SDL_RWclose(rw);
            return failed(path + " is larger than " + std::to_string(maxBytes >> 10) + " KiB");
        }
        data.append(buf, n);
    }
    SDL_RWclose(rw);
    return data;
}

std::optional<std::string> Assets::readText(const std::string& name, std::string* error) {
    const std::string p = resolve(name);
    if (p.empty()) {
        if (error) *error = name + " not found";
        return std::nullopt;
    }
    return readFile(p, error);
}

}  // namespace engine
