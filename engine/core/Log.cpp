/*
 * Writes a log line to standard error and then hands it to the registered callbacks, with the
 * list, the next id and the echo switch kept in one static state built on first use. LogCapture is
 * one such callback: it registers on construction, stores the lines it is given, and unregisters
 * by id on destruction.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {
struct LogState {
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextId = 1;
    bool echo = true;
};
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::write(LogLevel level, const std::string& text) {
    auto& s = state();
    if (s.echo) std::fprintf(stderr, "%s: %s\n", level == LogLevel::Info ? "info" : "warning", text.c_str());
    const LogLine line{level, text};
    // Copy: a sink may remove itself while being called.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(line);
}

int Log::addSink(Sink sink) {
    auto& s = state();
    // Ids count up and are not reused, so a second removal finds nothing.
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Log::removeSink(int id) {
    auto& v = state().sinks;
    v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}

void Log::setEchoToStderr(bool on) { state().echo = on; }

// The callback holds this, so the capture must stay at one address until it unregisters.
LogCapture::LogCapture() : id_(Log::addSink([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() { Log::removeSink(id_); }

bool LogCapture::contains(const std::string& text, LogLevel level) const {
    // Part of the text is enough here, while count wants the whole text equal.
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

int LogCapture::count(const std::string& text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::warningCount() const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [](const LogLine& l) { return l.level == LogLevel::Warning; }));
}

}  // namespace engine
