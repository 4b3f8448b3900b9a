/*
 * Filters log lines by level, echoes them to standard error and passes them to registered sinks.
 * Log's functions share one LogState, and lines of every level go through Log::write. LogCapture
 * is itself a sink, registered from its construction to its destruction, while WarnOnce keeps only
 * the keys it has seen.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <utility>

namespace engine {
namespace {
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool echo = true;
    std::atomic<LogLevel> threshold{LogLevel::Info};
};
LogState& state() {
    static LogState s;
    return s;
}
// levelNamed searches this list, so a new level must be added here as well as in name.
constexpr LogLevel kLevels[] = {LogLevel::Debug, LogLevel::Info, LogLevel::Warning,
                                LogLevel::Error};
}  // namespace

const char* Log::name(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

std::optional<LogLevel> Log::levelNamed(const std::string& name) {
    for (LogLevel l : kLevels)
        if (name == Log::name(l)) return l;
    return std::nullopt;
}

void Log::setThreshold(LogLevel level) {
    state().threshold = level;
}
LogLevel Log::threshold() {
    return state().threshold;
}

void Log::write(LogLevel level, const std::string& text) {
    auto& s = state();
    if (!enabled(level)) return;
    if (s.echo) std::fprintf(stderr, "%s: %s\n", name(level), text.c_str());
    const LogLine line{level, text};
    // Copy: a sink may remove itself while being called.
    auto sinks = s.sinks;
    // Working from the copy also means that a sink added during this loop does not get this line.
    for (auto& [id, sink] : sinks) sink(line);
}

int Log::addSink(Sink sink) {
    auto& s = state();
    s.sinks.emplace_back(s.nextId, std::move(sink));
    // Ids start at 1 and are not reused, so removing an old id cannot hit a newer sink.
    return s.nextId++;
}

void Log::removeSink(int id) {
    auto& v = state().sinks;
    v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}

void Log::setEchoToStderr(bool on) { state().echo = on; }

bool WarnOnce::first(const std::string& key) {
    if (warned(key)) return false;
    keys_.push_back(key);
    return true;
}

bool WarnOnce::warned(const std::string& key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

// The sink holds this, so the object must stay at one address. lines_ is declared before id_ and
// so exists before the first line can arrive.
LogCapture::LogCapture() : id_(Log::addSink([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() { Log::removeSink(id_); }

bool LogCapture::contains(const std::string& text, LogLevel level) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

int LogCapture::count(const std::string& text) const {
    // Compares the whole text at any level, whereas contains looks for a substring at one level.
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::warningCount() const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [](const LogLine& l) {
        // Relies on LogLevel being declared in rising severity.
        return l.level >= LogLevel::Warning;
    }));
}

}  // namespace engine
