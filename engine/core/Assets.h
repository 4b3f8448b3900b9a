#pragma once
// All file access of game data goes through here, so that a port can read from its package.
// Asset names are relative paths such as "scenes/Menu.json"; they are looked up in each root
// in turn (the authored assets first, then the generated ones). A root whose name ends in
// ".zip" is an archive (see AssetPack.h): its entries resolve to "ARCHIVE.zip/NAME".
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Assets {
public:
    // False when an archive among the roots cannot be opened (the reason goes to *error, or
    // to the log); the other roots are used all the same.
    static bool setRoots(std::vector<std::string> roots, std::string* error = nullptr);
    static const std::vector<std::string>& roots();
    // Full path of an asset, or empty when no root has it. Names that climb out of the
    // roots ("..", absolute paths) are refused.
    static std::string resolve(const std::string& name);
    static bool exists(const std::string& name) { return !resolve(name).empty(); }
    // No game file comes near this; a larger one is refused rather than read into memory.
    static constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;
    // Nothing when the file cannot be read, with the reason in *error when given.
    static std::optional<std::string> readText(const std::string& name,
                                               std::string* error = nullptr);
    // Reads any file by its full path. Only regular files are read (a FIFO would block, a
    // device could be endless), and none larger than maxBytes.
    static std::optional<std::string> readFile(const std::string& path,
                                               std::string* error = nullptr,
                                               std::size_t maxBytes = kMaxFileBytes);
    static bool isSafeName(const std::string& name);
};

}  // namespace engine
