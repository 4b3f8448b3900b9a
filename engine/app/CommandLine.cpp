/*
 * Turns the argument list into a CommandLine and vets the files it names. The parser walks the
 * arguments once from left to right, writes accepted values straight into the caller's struct and
 * stops at the first wrong one with a message. The file check works on the filled struct, so it
 * has to come after parsing; it puts the record, screenshot, asset and input paths through the
 * platform's path tests. The usage text depends on neither.
 */
#include "engine/app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/app/Profile.h"
#include "engine/platform/Files.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

std::string CommandLine::usage(const std::string& more) {
    std::string text =
        "usage: vorrelle [--headless] [--render] [--scene NAME] [--seconds S] [--seed N] [--prefs FILE]\n"
        "                [--assets FILE.zip] [--fps N] [--input FILE.json] [--record FILE.json]\n"
        "                [--watch PATH.Component.field]... [--set PATH.Component.field=VALUE]...\n"
        "                [--screenshot FILE.png --at SECONDS]... [--render-scale 0.25..1|auto]\n"
        "                [--profile desktop|phone] [--size WIDTHxHEIGHT]";
    text += "\n                [--log-level debug|info|warning|error]";
    if (!more.empty()) text += "\n" + more;
    return text;
}

// Fields of out are overwritten but not reset first, so an absent option keeps what the caller had
// there. After a false return, out may already hold values from the arguments before the bad one.
// Repeating --watch, --set or --screenshot adds to a list, while other options that take a value
// let the last one win.
bool CommandLine::parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    auto number = [&](const std::string& opt, const std::string& v, double& d) {
        char* end = nullptr;
        errno = 0;
        d = std::strtod(v.c_str(), &end);
        // strtod stops at the first character it cannot use, so "12x" leaves end on the x and is
        // refused. An empty string would pass that test, hence its own check. "inf" and "nan" do
        // convert, and isfinite turns them away, so the range checks below never meet a NaN.
        if (v.empty() || *end != '\0' || errno != 0 || !std::isfinite(d)) {
            error = opt + " needs a number, got \"" + v + "\"";
            return false;
        }
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            // A following argument that begins with two dashes is taken as the next option:
            // "--scene --render" reports that --scene needs a value. A single dash passes, so
            // "--seconds -5" reaches that option's own range check.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            // Advancing i makes the outer loop skip the value. The reference a still names the
            // option itself, so later messages quote the right one.
            v = args[++i];
            return true;
        };
        std::string v;
        double d = 0;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--render") {
            out.render = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            if (!SceneBuilder::isValidName(v)) {
                error = "--scene: \"" + v + "\" is not a valid scene name";
                return false;
            }
            out.scene = v;
        } else if (a == "--seconds") {
            if (!value(v) || !number(a, v, d)) return false;
            if (d < 0) {
                error = "--seconds must not be negative";
                return false;
            }
            out.seconds = d;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            errno = 0;
            const unsigned long long s = std::strtoull(v.c_str(), &end, 10);
            // strtoull accepts a minus sign and wraps, turning "-1" into 18446744073709551615, so
            // a leading minus is refused here. Reading an integer directly also keeps seeds exact
            // that a double would round.
            if (v.empty() || v[0] == '-' || *end != '\0' || errno != 0) {
                error = "--seed needs a whole number 0 or more, got \"" + v + "\"";
                return false;
            }
            out.seed = s;
        } else if (a == "--prefs") {
            if (!value(v)) return false;
            out.prefs = v;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            // The length test comes first because size() - 4 would wrap on a shorter string; it
            // also refuses a bare ".zip". The comparison is case-sensitive, so "A.ZIP" is refused.
            if (v.size() <= 4 || v.compare(v.size() - 4, 4, ".zip") != 0) {
                error = "--assets needs a zip archive (FILE.zip), got \"" + v + "\"";
                return false;
            }
            out.assets = v;
        } else if (a == "--fps") {
            if (!value(v) || !number(a, v, d)) return false;
            // A fraction differs from its floor: 59.94 against 59 is refused. The range also
            // guarantees that the cast to int fits.
            if (d < 1 || d > 1000 || d != std::floor(d)) {
                error = "--fps needs a whole number from 1 to 1000, got \"" + v + "\"";
                return false;
            }
            out.fps = static_cast<int>(d);
            out.fpsGiven = true;
        } else if (a == "--input") {
            if (!value(v)) return false;
            out.input = v;
        } else if (a == "--record") {
            if (!value(v)) return false;
            out.record = v;
        } else if (a == "--watch") {
            if (!value(v)) return false;
            out.watches.push_back(v);
        } else if (a == "--set") {
            if (!value(v)) return false;
            if (v.find('=') == std::string::npos) {
                error = "--set needs PATH.Component.field=VALUE, got \"" + v + "\"";
                return false;
            }
            out.sets.push_back(v);
        } else if (a == "--render-scale") {
            if (!value(v)) return false;
            if (v == "auto") {
                out.autoRenderScale = true;
                // The number and "auto" exclude each other, so each form clears the other and the
                // last one given wins.
                out.renderScale.reset();
                continue;
            }
            if (!number(a, v, d)) return false;
            if (d < 0.25 || d > 1) {
                error = "--render-scale needs a number from 0.25 to 1 or \"auto\", got \"" + v + "\"";
                return false;
            }
            out.autoRenderScale = false;
            out.renderScale = static_cast<float>(d);
        } else if (a == "--profile") {
            if (!value(v)) return false;
            if (!DeviceProfile::find(v)) {
                error = std::string("--profile needs one of ") + DeviceProfile::names() + ", got \"" + v + "\"";
                return false;
            }
            out.profile = v;
        } else if (a == "--size") {
            if (!value(v)) return false;
            // "720x1280": two whole numbers, each from 16 to 8192 pixels.
            const size_t x = v.find('x');
            auto part = [&](const std::string& t, int& n) {
                // At most four digits and nothing else means stoi can neither throw nor overflow;
                // "99999" already fails on its length.
                if (t.empty() || t.size() > 4 || t.find_first_not_of("0123456789") != t.npos)
                    return false;
                n = std::stoi(t);
                return n >= 16 && n <= 8192;
            };
            // For "720x1280" x is 3, giving "720" and "1280". The test for a missing x must run
            // first, as the substr calls rely on a real position. A second x lands in the height
            // text and fails the digit test.
            if (x == std::string::npos || !part(v.substr(0, x), out.width) ||
                !part(v.substr(x + 1), out.height)) {
                error = "--size needs WIDTHxHEIGHT, each from 16 to 8192 pixels, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--log-level") {
            if (!value(v)) return false;
            out.logLevel = Log::levelNamed(v);
            if (!out.logLevel) {
                error = "--log-level needs debug, info, warning or error, got \"" + v + "\"";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            // A time of -1 marks a screenshot still waiting for its --at.
            out.screenshots.push_back({v, -1});
        } else if (a == "--at") {
            if (!value(v) || !number(a, v, d)) return false;
            if (out.screenshots.empty() || out.screenshots.back().at >= 0) {
                error = "--at must follow a --screenshot";
                return false;
            }
            // Negative times are raised to 0, since a negative value would still read as waiting.
            out.screenshots.back().at = std::max(0.0, d);
        } else {
            error = "unknown argument \"" + a + "\"";
            return false;
        }
    }
    // --at reaches just the latest screenshot. With "--screenshot a.png --screenshot b.png --at
    // 2", b.png gets 2 and a.png keeps -1, which is caught here.
    for (auto& s : out.screenshots)
        if (s.at < 0) {
            error = "--screenshot " + s.file + " needs --at SECONDS";
            return false;
        }
    return true;
}

bool CommandLine::checkFiles(std::string& error) const {
    std::string why;
    auto output = [&](const char* option, const std::string& path) {
        if (platform::writablePath(path, why)) return true;
        error = std::string(option) + ": " + why;
        return false;
    };
    // A missing input is reported where it is opened; here only what may never be opened.
    auto source = [&](const char* option, const std::string& path) {
        // An empty path means the option was not given.
        if (path.empty() || platform::readablePath(path, why)) return true;
        std::error_code ec;
        // The error_code form does not throw. If existence cannot be determined it yields false,
        // and the path is left to whatever opens it.
        if (!std::filesystem::exists(path, ec)) return true;
        error = std::string(option) + ": " + why;
        return false;
    };
    if (!record.empty() && !output("--record", record)) return false;
    for (const auto& s : screenshots)
        if (!output("--screenshot", s.file)) return false;
    return source("--assets", assets) && source("--input", input);
}

}  // namespace engine
