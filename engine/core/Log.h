#pragma once
// Plain log lines at two levels. Every line goes to standard error as "info: TEXT" or
// "warning: TEXT" and to any sinks (tests read them through LogCapture).
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    template <class... Args>
    static void info(const Args&... parts) {
        write(LogLevel::Info, concat(parts...));
    }
    template <class... Args>
    static void warning(const Args&... parts) {
        write(LogLevel::Warning, concat(parts...));
    }
    static void write(LogLevel level, const std::string& text);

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
    int warningCount() const;
    void clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int id_;
};

}  // namespace engine
