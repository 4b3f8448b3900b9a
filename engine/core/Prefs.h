#pragma once
// The persistent preference store: text keys to signed 32-bit integers, absent reads 0.
// Every change is saved at once, atomically (temporary file, flush to disk, rename), so a
// killed process never loses a written value. A damaged file is set aside with a warning.
// Only a regular file (or a missing one) is ever read, written or set aside: a store opened on
// a directory, a device or a FIFO warns and stays in memory.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace engine {

class PreferenceStore {
public:
    // An empty path keeps the store in memory only.
    explicit PreferenceStore(std::string path = {});

    std::int32_t getInt(const std::string& key) const;
    bool hasKey(const std::string& key) const;
    void setInt(const std::string& key, std::int32_t value);
    // Writes the file now; returns false (with a warning) when it cannot.
    bool save();
    const std::string& path() const { return path_; }
    const std::map<std::string, std::int32_t>& values() const { return values_; }

    // A preference file is far smaller; a larger one is not ours.
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;
    // True when path may hold a store: missing, or a regular file of at most kMaxFileBytes.
    // Otherwise false with a one-line reason.
    static bool usablePath(const std::string& path, std::string& reason);

    static std::string encode(const std::map<std::string, std::int32_t>& values);
    // False when the text is not a complete store file.
    static bool decode(const std::string& text, std::map<std::string, std::int32_t>& out);

private:
    void load();
    std::string path_;
    bool usable_ = true;  // false: the path is refused and nothing touches it
    std::map<std::string, std::int32_t> values_;
};

// The store of the running game, as components use it.
class Prefs {
public:
    static std::int32_t getInt(const std::string& key) { return store().getInt(key); }
    static void setInt(const std::string& key, std::int32_t value) { store().setInt(key, value); }
    static bool hasKey(const std::string& key) { return store().hasKey(key); }
    static void save() { store().save(); }
    static PreferenceStore& store();
    // The runner opens the store file here; tests may install an in-memory one.
    static void open(const std::string& path);
};

}  // namespace engine
