/*
 * Keeps text keys with 32-bit values in a map and mirrors them to a small text file of a header,
 * one line per entry and a closing count. Opening a store with a path runs load(), which checks
 * the path, takes the lock, reads the text and decodes it leniently. From then on setInt() changes
 * the map and calls save(), which encodes the whole map and replaces the file. Two fields steer
 * this: usable_ decides whether save() touches the file, and problem_ holds the text shown to the
 * player. Prefs passes calls on to one current store, which open() swaps for another.
 */
#include "engine/core/Prefs.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
constexpr const char* kHeader = "vorrelle-preferences 1";

// Keys may hold any bytes; everything outside printable ASCII, and the quote and backslash,
// is written as \xHH.
std::string escapeKey(const std::string& key) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    // The loop variable is unsigned so that bytes from 0x80 up stay positive; c >> 4 and c & 15
    // then lie in 0..15 and index hex. A quote, 0x22, becomes \x22, so an encoded key never holds
    // a bare quote or a line break.
    for (unsigned char c : key) {
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Reverses escapeKey(). Only the form it writes is accepted: a backslash, an x and two lower-case
// hex digits. On failure out holds the part decoded so far.
bool unescapeKey(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
        // An escape takes four characters, i to i + 3. For \x41 at the very end of a 4-character
        // text, i is 0 and 3 is still inside.
        if (i + 3 >= in.size() || in[i + 1] != 'x') return false;
        auto hexval = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        const int hi = hexval(in[i + 2]), lo = hexval(in[i + 3]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
    }
    return true;
}

}  // namespace

// The map is sorted, so equal contents give identical text.
std::string PreferenceStore::encode(const std::map<std::string, std::int32_t>& values) {
    std::ostringstream out;
    out << kHeader << '\n';
    for (auto& [k, v] : values) out << '"' << escapeKey(k) << "\" " << v << '\n';
    out << "end " << values.size() << '\n';  // a truncated file lacks this line
    return out.str();
}

namespace {
// One `"key" value` line; false when it is not one.
bool decodeEntry(const std::string& line, std::string& key, std::int32_t& value) {
    if (line.size() < 4 || line[0] != '"') return false;
    // The first quote after the opening one must close the key, since quotes inside a key are
    // escaped. In the line "a" 17 it stands at index 2, the space at 3 and the number starts at 4,
    // which is close + 2.
    const size_t close = line.find('"', 1);
    if (close == std::string::npos || close + 2 > line.size() || line[close + 1] != ' ') return false;
    if (!unescapeKey(line.substr(1, close - 1), key)) return false;
    const std::string num = line.substr(close + 2);
    char* end = nullptr;
    // strtoll reports overflow only through errno and never clears it, so a leftover error would
    // make a good number look bad.
    errno = 0;
    const long long v = std::strtoll(num.c_str(), &end, 10);
    // The end pointer must have reached the terminator, which rejects trailing text such as 12x.
    // An empty number needs its own test because there the pointer is at the terminator too.
    if (num.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<std::int32_t>(v);
    return true;
}
}  // namespace

// The strict reader: any bad line, a repeated key, a wrong count or a missing end line fails the
// whole text. After a failure out may hold the entries read before it.
bool PreferenceStore::decode(const std::string& text, std::map<std::string, std::int32_t>& out) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    while (std::getline(in, line)) {
        if (line.rfind("end ", 0) == 0) {
            std::string rest;
            // One empty line may follow the end line; text right after it means the file is not
            // what encode() wrote.
            if (std::getline(in, rest) && !rest.empty()) return false;
            return line == "end " + std::to_string(out.size());
        }
        std::string key;
        std::int32_t v = 0;
        if (!decodeEntry(line, key, v)) return false;
        if (!out.emplace(std::move(key), v).second) return false;
    }
    // The lines ran out before an end line, so the text was cut short.
    return false;
}

// The lenient reader that load() uses. It goes on past each flaw and returns nothing; the caller
// judges the result by whether out and problems are empty.
void PreferenceStore::decodeLines(const std::string& text, std::map<std::string, std::int32_t>& out,
                                  std::vector<std::string>& problems) {
    out.clear();
    problems.clear();
    std::string body = text;
    if (body.rfind("\xEF\xBB\xBF", 0) == 0) body.erase(0, 3);  // a byte-order mark
    std::istringstream in(body);
    std::string line;
    size_t number = 0, entries = 0;
    bool ended = false;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1 && line == kHeader) continue;
        // A blank last line is no flaw. A blank line with more text after it goes on and is
        // reported.
        if (line.empty() && in.peek() == std::char_traits<char>::eof()) break;
        const std::string where = "line " + std::to_string(number);
        if (line.rfind("end ", 0) == 0 && !ended) {
            ended = true;
            // The count is compared with the well-formed lines, not with out.size(). Two lines for
            // the same key followed by "end 2" therefore agree, though out holds one value.
            if (line != "end " + std::to_string(entries))
                problems.push_back(where + " says \"" + line.substr(0, 40) + "\" after " +
                                   std::to_string(entries) + " values");
            continue;
        }
        std::string key;
        std::int32_t v = 0;
        if (ended || !decodeEntry(line, key, v)) {
            // The quoted line is cut to 40 characters and escaped, so that binary junk cannot
            // garble the log.
            problems.push_back(where + " is not a preference: \"" + escapeKey(line.substr(0, 40)) +
                               (line.size() > 40 ? "...\"" : "\""));
            continue;
        }
        ++entries;
        out[std::move(key)] = v;  // the last of duplicates wins
    }
    if (!ended) problems.push_back("the file ends early (no end line)");
}

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) load();
}

PreferenceStore::~PreferenceStore() { platform::unlockFile(lock_); }

bool PreferenceStore::usablePath(const std::string& path, std::string& reason) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // This test comes before the one on ec, because a missing file may set ec as well and is a
    // valid place for a new store.
    if (st.type() == fs::file_type::not_found) return true;
    if (ec) {
        reason = "preference file " + path + " cannot be examined: " + ec.message();
        return false;
    }
    const char* kind = st.type() == fs::file_type::directory   ? "a directory"
                       : st.type() == fs::file_type::character ? "a character device"
                       : st.type() == fs::file_type::block     ? "a block device"
                       : st.type() == fs::file_type::fifo      ? "a FIFO"
                       : st.type() == fs::file_type::socket    ? "a socket"
                       : st.type() == fs::file_type::regular   ? nullptr
                                                               : "not a regular file";
    if (kind) {
        reason =
            "preference file " + path + " is " + kind + ", not a regular file; it is left alone";
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > kMaxFileBytes) {
        reason = "preference file " + path + " is larger than " +
                 std::to_string(kMaxFileBytes >> 10) +
                 " KiB, not a preference file; it is left alone";
        return false;
    }
    return true;
}

// Sets up the lock, usable_, problem_ and values_ in that order. The lock comes before the read,
// so that no other copy can change the file between the read and a later save.
void PreferenceStore::load() {
    std::string reason;
    if (!usablePath(path_, reason)) {
        usable_ = false;
        Log::warning(reason, "; preferences are kept in memory only");
        return;
    }
    // The lock lives beside the file the path finally names, so that every path to it shares one.
    const std::string target = platform::resolveLinks(path_);
    {
        std::error_code ec;
        const fs::path folder = fs::path(target).parent_path();
        // The folder must exist before the lock file can be made in it. A failure here is not
        // reported by itself.
        if (!folder.empty()) fs::create_directories(folder, ec);
        bool busy = false;
        lock_ = platform::lockFile(target + ".lock", busy, reason);
        // The read below still takes place, so this copy starts from the saved values; usable_
        // only stops it from writing.
        if (busy) {
            usable_ = false;
            problem_ = "Another copy of the game is running: progress made here is not saved";
            Log::warning("Preference file ", path_, " is in use by another copy of the game; "
                         "preferences are read from it but changes are kept in memory only");
        } else if (lock_ < 0) {
            // A folder that takes no lock file (read-only, no locks): saving is tried all the
            // same, and a failure says so.
            Log::info("Preference file ", path_, " is not locked: ", reason);
        } else if (int n = platform::removeTemporaries(target)) {
            // Reached only with the lock held. Without it, a temporary file could be another
            // copy's save in progress.
            Log::info("Removed ", n, " unfinished save", n == 1 ? "" : "s", " of ", path_);
        }
    }
    std::string text;
    switch (platform::readFile(path_, kMaxFileBytes, text, reason)) {
        case platform::ReadResult::Ok:
            break;
        // A first start: the values stay empty and the first change creates the file.
        case platform::ReadResult::Missing:
            return;
        case platform::ReadResult::Failed:
            // Unreadable is not damaged: the progress in it is still there; never set it aside.
            usable_ = false;
            problem_ = "The saved progress cannot be read: progress made here is not saved";
            Log::warning(reason, "; it is left alone and preferences are kept in memory only");
            return;
        case platform::ReadResult::NotRegular:
        case platform::ReadResult::TooLarge:
            // Swapped for something else since the check.
            usable_ = false;
            Log::warning(reason, "; preferences are kept in memory only");
            return;
    }
    std::vector<std::string> problems;
    decodeLines(text, values_, problems);
    if (problems.empty()) return;
    // Something was read, so the file stays in place. The next save writes only the values that
    // were understood.
    if (!values_.empty()) {
        // Twelve flaws give ten warnings and one line saying that 2 more were skipped.
        constexpr size_t kMostWarnings = 10;
        for (size_t i = 0; i < problems.size() && i < kMostWarnings; ++i)
            Log::warning("Preference file ", path_, ": ", problems[i], "; it is skipped");
        if (problems.size() > kMostWarnings)
            Log::warning("Preference file ", path_, ": ", problems.size() - kMostWarnings,
                         " more flaws skipped");
        return;
    }
    // At this point usable_ is false only because the lock was busy; the other cases have returned
    // above.
    if (!usable_) {
        Log::warning("Preference file ", path_, " is damaged; another copy of the game holds it, so it is left alone");
        return;
    }
    // Nothing in it could be read: keep it for inspection; never delete it.
    std::error_code ec;
    std::string aside = target + ".damaged";
    // Looks for a free name, .damaged, then .damaged.1, .damaged.2 and so on, since a rename could
    // replace an earlier damaged file.
    for (int i = 1; fs::exists(aside, ec); ++i) aside = target + ".damaged." + std::to_string(i);
    // Renames the resolved target, not path_, so a symbolic link stays and later saves still go
    // through it.
    fs::rename(target, aside, ec);
    if (ec)
        Log::warning("Preference file ", path_, " is damaged and could not be moved aside (", ec.message(),
                     "); starting with empty preferences");
    else
        Log::warning("Preference file ", path_, " is damaged; moved it to ", aside,
                     " and started with empty preferences");
}

std::int32_t PreferenceStore::getInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

bool PreferenceStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void PreferenceStore::setInt(const std::string& key, std::int32_t value) {
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted) {
        // An unchanged value costs no disk write. A new key is saved even when its value is 0,
        // because hasKey() tells it from an absent one.
        if (it->second == value) return;
        it->second = value;
    }
    save();
}

bool PreferenceStore::save() {
    // A store in memory only has nothing to write, which counts as success; problem_ keeps
    // whatever reason it was given.
    if (path_.empty() || !usable_) return true;
    std::error_code ec;
    const fs::path target(path_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string reason;
    if (!platform::replaceFile(path_, encode(values_), reason)) {
        // Once per run of failures: every change tries again.
        if (problem_.empty())
            Log::warning("Cannot save preference file ", path_, ": ", reason,
                         "; progress is kept in memory until a save works");
        // Set after the test above, so the first failure is logged and repeats are silent, while
        // the player's text always has the latest reason.
        problem_ = "Progress cannot be saved: " + reason;
        return false;
    }
    if (!problem_.empty()) Log::info("Preference file ", path_, " saved again");
    problem_.clear();
    return true;
}

namespace {
// Built on first use as a store without a path, so preferences work in memory before Prefs::open()
// is called.
std::unique_ptr<PreferenceStore>& current() {
    static std::unique_ptr<PreferenceStore> s = std::make_unique<PreferenceStore>();
    return s;
}
}  // namespace

PreferenceStore& Prefs::store() { return *current(); }
void Prefs::open(const std::string& path) {
    // The old store lets go of its file's lock before the new one takes it.
    if (current()) current()->closeFile();
    // The new store is built, load() included, before the assignment destroys the old one; hence
    // the early closeFile(). References got from store() before this call are no longer valid
    // afterwards.
    current() = std::make_unique<PreferenceStore>(path);
}

// Clearing usable_ goes with giving up the lock, as another copy may own the file from here on.
// Setting lock_ to -1 keeps the destructor from releasing the same handle again.
void PreferenceStore::closeFile() {
    platform::unlockFile(lock_);
    lock_ = -1;
    usable_ = false;
}

}  // namespace engine
