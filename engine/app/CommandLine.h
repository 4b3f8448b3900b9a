#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

struct Screenshot {
    std::string file;
    double at = 0;  // unscaled seconds
};

struct CommandLine {
    bool headless = false;
    bool render = false;
    std::string scene;
    std::optional<double> seconds;
    std::optional<std::uint64_t> seed;
    std::string prefs;
    std::string assets;  // an asset archive to run from instead of the asset folders
    int fps = 60;
    bool fpsGiven = false;  // --fps was on the command line (a replay otherwise takes the recording's)
    std::string input;
    std::string record;        // --record FILE.json: every input of the run, as an input script
    bool memoryPrefs = false;  // keep the preference store in memory (set by game options)
    std::vector<std::string> watches;
    std::vector<std::string> sets;
    std::vector<Screenshot> screenshots;
    // --render-scale S (0.25 to 1) or "auto"; unset: auto in a window, 1 when headless.
    std::optional<float> renderScale;
    bool autoRenderScale = false;
    std::string profile;  // --profile desktop|phone (see Profile.h); empty: desktop
    // --size WxH: the window's (or the offscreen frame's) size in pixels; 0 for the default.
    int width = 0, height = 0;
    // --log-level debug|info|warning|error: the least a line must be to be written.
    std::optional<LogLevel> logLevel;
    bool help = false;

    // False with a one-line message in error when the arguments are not understood.
    static bool parse(const std::vector<std::string>& args, CommandLine& out, std::string& error);
    static std::string usage(const std::string& more = {});
    // After parsing, before anything runs: the files the options name are of a kind the run
    // may read or replace (outputs missing or regular files in an existing folder, inputs that
    // exist no other way than as regular files). False with a one-line message otherwise.
    bool checkFiles(std::string& error) const;
};

}  // namespace engine
