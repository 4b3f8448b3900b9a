#include "engine/core/Prefs.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <sstream>

#include "engine/core/Assets.h"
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

bool unescapeKey(const std::string& in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out += in[i];
            continue;
        }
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

std::string PreferenceStore::encode(const std::map<std::string, std::int32_t>& values) {
    std::ostringstream out;
    out << kHeader << '\n';
    for (auto& [k, v] : values) out << '"' << escapeKey(k) << "\" " << v << '\n';
    out << "end " << values.size() << '\n';  // a truncated file lacks this line
    return out.str();
}

bool PreferenceStore::decode(const std::string& text, std::map<std::string, std::int32_t>& out) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return false;
    while (std::getline(in, line)) {
        if (line.rfind("end ", 0) == 0) {
            std::string rest;
            if (std::getline(in, rest) && !rest.empty()) return false;
            return line == "end " + std::to_string(out.size());
        }
        if (line.size() < 4 || line[0] != '"') return false;
        const size_t close = line.find('"', 1);
        if (close == std::string::npos || close + 2 > line.size() || line[close + 1] != ' ') return false;
        std::string key;
        if (!unescapeKey(line.substr(1, close - 1), key)) return false;
        const std::string num = line.substr(close + 2);
        char* end = nullptr;
        errno = 0;
        const long long v = std::strtoll(num.c_str(), &end, 10);
        if (num.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
        if (!out.emplace(std::move(key), static_cast<std::int32_t>(v)).second) return false;
    }
    return false;
}

PreferenceStore::PreferenceStore(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) load();
}

bool PreferenceStore::usablePath(const std::string& path, std::string& reason) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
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

void PreferenceStore::load() {
    std::string reason;
    if (!usablePath(path_, reason)) {
        usable_ = false;
        Log::warning(reason, "; preferences are kept in memory only");
        return;
    }
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    const std::optional<std::string> text = Assets::readFile(path_, &reason, kMaxFileBytes);
    if (!text && !usablePath(path_, reason)) {
        // Swapped for something else since the check.
        usable_ = false;
        Log::warning(reason, "; preferences are kept in memory only");
        return;
    }
    if (text && decode(*text, values_)) return;
    values_.clear();
    // Keep the damaged file for inspection; never delete it.
    std::string aside = path_ + ".damaged";
    for (int i = 1; fs::exists(aside, ec); ++i) aside = path_ + ".damaged." + std::to_string(i);
    fs::rename(path_, aside, ec);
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
        if (it->second == value) return;
        it->second = value;
    }
    save();
}

bool PreferenceStore::save() {
    if (path_.empty() || !usable_) return true;
    std::error_code ec;
    const fs::path target(path_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    std::string reason;
    if (!platform::replaceFile(path_, encode(values_), reason)) {
        Log::warning("Cannot save preference file ", path_, ": ", reason);
        return false;
    }
    return true;
}

namespace {
std::unique_ptr<PreferenceStore>& current() {
    static std::unique_ptr<PreferenceStore> s = std::make_unique<PreferenceStore>();
    return s;
}
}  // namespace

PreferenceStore& Prefs::store() { return *current(); }
void Prefs::open(const std::string& path) { current() = std::make_unique<PreferenceStore>(path); }

}  // namespace engine
