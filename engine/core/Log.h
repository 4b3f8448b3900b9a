#pragma once
// Plain log lines at four levels. Every line at or above the threshold (info unless
// Log::setThreshold or --log-level says otherwise) goes to standard error as "debug: TEXT",
// "info: TEXT", "warning: TEXT" or "error: TEXT" and to any sinks (tests read them through
// LogCapture).
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    template <class... Args>
    static void debug(const Args&... parts) {
        if (enabled(LogLevel::Debug)) write(LogLevel::Debug, concat(parts...));
    }
    template <class... Args>
    static void info(const Args&... parts) {
        write(LogLevel::Info, concat(parts...));
    }
    template <class... Args>
    static void warning(const Args&... parts) {
        write(LogLevel::Warning, concat(parts...));
    }
    template <class... Args>
    static void error(const Args&... parts) {
        write(LogLevel::Error, concat(parts...));
    }
    static void write(LogLevel level, const std::string& text);

    // Lines below the threshold are dropped (neither shown nor given to sinks).
    static void setThreshold(LogLevel level);
    static LogLevel threshold();
    static bool enabled(LogLevel level) { return level >= threshold(); }
    // "debug", "info", "warning", "error"; nothing for any other name.
    static std::optional<LogLevel> levelNamed(const std::string& name);
    static const char* name(LogLevel level);

    static int addSink(Sink sink);
    static void removeSink(int id);
    // Standard error output can be silenced (tests that expect many warnings).
    static void setEchoToStderr(bool on);

    template <class... Args>
    static std::string concat(const Args&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

// A warning told once per key by its holder: a fault met every frame (a missing reference, a
// value out of range) is told the first time only. Each holder (a component, a module)
// keeps its own, so that another object with the same fault still tells it.
class WarnOnce {
  public:
    // Writes the warning unless `key` has been warned about before; true when it wrote.
    template <class... Args>
    bool warning(const std::string& key, const Args&... parts) {
        if (!first(key)) return false;
        Log::warning(parts...);
        return true;
    }
    // True the first time `key` comes (and marks it).
    bool first(const std::string& key);
    bool warned(const std::string& key) const;
    // Forgets every key: the warnings are told again.
    void reset() { keys_.clear(); }

  private:
    std::vector<std::string> keys_;
};

// Collects every line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(const std::string& text, LogLevel level) const;
    bool containsInfo(const std::string& text) const { return contains(text, LogLevel::Info); }
    bool containsWarning(const std::string& text) const { return contains(text, LogLevel::Warning); }
    int count(const std::string& text) const;
    int warningCount() const;  // warnings and errors
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int id_;
};

}  // namespace engine
