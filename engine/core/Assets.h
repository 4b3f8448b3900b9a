#pragma once
// All file access of game data goes through here, so that a port can read from its package.
// Asset names are relative paths such as "scenes/Menu.json"; they are looked up in each root
// in turn (the authored assets first, then the generated ones). A root whose name ends in
// ".zip" is an archive (see AssetPack.h): its entries resolve to "ARCHIVE.zip/NAME".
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
    static std::optional<std::string> readText(const std::string& name);
    // Reads any file by its full path.
    static std::optional<std::string> readFile(const std::string& path);
    static bool isSafeName(const std::string& name);
};

}  // namespace engine
