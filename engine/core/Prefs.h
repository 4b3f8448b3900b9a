#pragma once
// The persistent preference store: text keys to signed 32-bit integers, absent reads 0.
// Every change is saved at once, atomically (temporary file, flush to disk, rename), so a
// killed process never loses a written value. A file with flaws keeps every well-formed line
// (with a warning per bad line); only one that yields nothing is set aside. A file that cannot
// be read is left alone and the store stays in memory. Only a regular file (or a missing one)
// is ever read, written or set aside: a store opened on a directory, a device or a FIFO warns
// and stays in memory. A symbolic link is written through to its target.
//
// One process at a time owns a file: the store holds a lock beside it (FILE.lock) while it is
// open, so that two copies of the game never overwrite each other's progress. A second copy
// reads the file, warns and keeps its changes in memory.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {

class PreferenceStore {
public:
    // An empty path keeps the store in memory only.
    explicit PreferenceStore(std::string path = {});
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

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

    // Why changes are not reaching the file (another copy holds it, it cannot be read or
    // written, the disk is full), for the player to be told; empty while they are saved.
    const std::string& saveProblem() const { return problem_; }
    // Stops writing the file and lets go of its lock; the values stay in memory.
    void closeFile();
    // For a store kept in memory because there is nowhere to save it.
    void noteUnsaved(std::string why) { problem_ = std::move(why); }

    static std::string encode(const std::map<std::string, std::int32_t>& values);
    // False when the text is not a complete store file.
    static bool decode(const std::string& text, std::map<std::string, std::int32_t>& out);
    // Every well-formed line of a store file that may have flaws: a byte-order mark and CR
    // line ends are ignored and the last of duplicate keys wins. `problems` gets one line per
    // flaw (a bad line, a missing or wrong end line).
    static void decodeLines(const std::string& text, std::map<std::string, std::int32_t>& out,
                            std::vector<std::string>& problems);

private:
    void load();
    std::string path_;
    bool usable_ = true;  // false: the file is left alone and changes stay in memory
    int lock_ = -1;
    std::string problem_;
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
