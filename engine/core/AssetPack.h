#pragma once
// A zip archive of assets, read as an Android package is: the archive itself and each entry
// through SDL_RWops. Entry names are the asset names ("scenes/Menu.json").
#include <memory>
#include <string>
#include <unordered_set>

struct SDL_RWops;
typedef struct zip zip_t;

namespace engine {

class AssetPack {
  public:
    // Null with the reason in error when the file is missing or not a zip archive.
    static std::unique_ptr<AssetPack> open(const std::string& file, std::string& error);
    ~AssetPack();
    AssetPack(const AssetPack&) = delete;
    AssetPack& operator=(const AssetPack&) = delete;

    const std::string& file() const { return file_; }
    bool contains(const std::string& name) const { return names_.count(name) != 0; }
    const std::unordered_set<std::string>& names() const { return names_; }
    // A stream over one entry (close it with SDL_RWclose), or null when the entry is missing.
    SDL_RWops* openEntry(const std::string& name) const;

  private:
    struct Source;
    AssetPack() = default;
    std::string file_;
    std::unique_ptr<Source> source_;
    zip_t* zip_ = nullptr;
    std::unordered_set<std::string> names_;
};

}  // namespace engine
