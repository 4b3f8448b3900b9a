#include "engine/app/Application.h"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>

#include "engine/app/InputRecorder.h"
#include "engine/app/InputScript.h"
#include "engine/app/Profile.h"
#include "engine/app/Runtime.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {
// How long past a recording's end its replay may run, for the frames the end took.
constexpr double kReplayOverrun = 1.0;

// A seed of its own for each launch: the system's entropy, mixed with the clock for systems
// whose random device is a fixed sequence.
std::uint64_t freshSeed() {
    std::random_device device;
    const std::uint64_t entropy = (std::uint64_t(device()) << 32) ^ device();
    const auto clock = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // Shown in the log and typed back with --seed: kept to a readable size.
    return (entropy ^ (clock * 0x9e3779b97f4a7c15ull)) % 1000000000ull;
}

// Built on first use, so a runner can be registered even from another file's static initialiser.
DesktopRunner& desktopRunner() {
    static DesktopRunner r;
    return r;
}
PresenterFactory& offscreenPresenter() {
    static PresenterFactory f;
    return f;
}

// Returns an empty path when SDL has no folder to offer. SDL's path ends in a separator, so the
// file name is appended directly, and its string must be released with SDL_free.
std::string defaultPrefsPath(const AppInfo& info) {
    char* dir = SDL_GetPrefPath(info.organisation.c_str(), info.name.c_str());
    if (!dir) return {};
    std::string p = std::string(dir) + "preferences.txt";
    SDL_free(dir);
    return p;
}

// Where an Android app keeps its private files is its data folder's files/; on the desktop
// the same layout sits in the user's data folder under the app's lower-case name.
std::string appFilesPrefsPath(const AppInfo& info) {
    std::string app;
    for (char c : info.name) app += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    char* dir = SDL_GetPrefPath("", app.c_str());
    if (!dir) return {};
    std::string p = DeviceProfile::appFilesPrefsPath(dir);
    SDL_free(dir);
    return p;
}

// Prints the watched fields about once per unscaled second, starting at second 1. A slow frame
// gives one print, not several: at 3.4 with next_ at 1.0, it prints once and next_ moves on to
// 4.0.
class Watcher {
public:
    explicit Watcher(std::vector<std::string> specs) : specs_(std::move(specs)) {}
    void tick(World& w) {
        if (specs_.empty() || Time::unscaledTime() + 1e-9 < next_) return;
        print(w);
        while (next_ <= Time::unscaledTime() + 1e-9) next_ += 1.0;
    }
    void print(World& w) {
        for (const auto& s : specs_) {
            std::string v;
            if (!readFieldByPath(w, s, v)) {
                // insert reports whether the spec is new, so a field that stays unreadable is
                // warned about once while its line goes on showing the placeholder. On failure v
                // holds the message, hence the overwrite below.
                if (warned_.insert(s).second) Log::warning("watch: ", v);
                v = "<unavailable>";
            }
            std::printf("watch t=%.2f %s=%s\n", Time::unscaledTime(), s.c_str(), v.c_str());
        }
        std::fflush(stdout);
    }

private:
    std::vector<std::string> specs_;
    std::set<std::string> warned_;
    double next_ = 1.0;
};
}  // namespace

void setDesktopRunner(DesktopRunner runner) { desktopRunner() = std::move(runner); }
void setOffscreenPresenter(PresenterFactory factory) { offscreenPresenter() = std::move(factory); }

int runApplication(int argc, char** argv, const AppInfo& info) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // What a run holds while its frames go, on the heap: in a browser the frames run after
    // this function has returned.
    struct Run {
        CommandLine cmd;
        InputScript script;
        std::unique_ptr<Runtime> rt;
        std::unique_ptr<RunDriver> driver;
        std::unique_ptr<InputRecorder> recorder;
        std::unique_ptr<Watcher> watcher;
        std::optional<double> replayEnd;  // headless: when a replay without --seconds stops
        bool screenshotFailed = false;
        int status = 0;
    };
    const auto run = std::make_shared<Run>();
    CommandLine& cmd = run->cmd;
    std::string error;
    const GameOptions& game = info.game;
    const std::string usage = CommandLine::usage(game.usage);
    if ((game.take && !game.take(args, error)) || !CommandLine::parse(args, cmd, error) ||
        (game.adjust && !game.adjust(cmd, error))) {
        std::fprintf(stderr, "error: %s\n%s\n", error.c_str(), usage.c_str());
        return 2;
    }
    // Before anything runs: an output that would replace a device or wait on a FIFO, or an
    // input that would block, is refused while nothing is lost yet.
    if (!cmd.help && !cmd.checkFiles(error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    if (cmd.help) {
        std::printf("%s\n", usage.c_str());
        return 0;
    }
    // For this run only: a program may run more than one (tests do).
    struct Threshold {
        LogLevel before = Log::threshold();
        ~Threshold() { Log::setThreshold(before); }
    } threshold;
    if (cmd.logLevel) Log::setThreshold(*cmd.logLevel);
    if (game.runInstead)
        if (std::optional<int> status = game.runInstead(cmd)) return *status;

    // A recording brings how its run was set up; the command line may still say otherwise.
    InputScript& script = run->script;
    std::optional<double>& replayEnd = run->replayEnd;
    if (!cmd.input.empty()) {
        std::string why;
        auto text = Assets::readFile(cmd.input, &why, InputScript::kMaxBytes);
        if (!text) {
            std::fprintf(stderr, "error: cannot read input script: %s\n", why.c_str());
            return 1;
        }
        if (!script.parse(*text, cmd.input, error)) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 1;
        }
        const RunSettings& recorded = script.run();
        if (!recorded.profile.empty() && !DeviceProfile::find(recorded.profile)) {
            std::fprintf(stderr, "error: %s: run: no profile \"%s\" (%s)\n", cmd.input.c_str(),
                         recorded.profile.c_str(), DeviceProfile::names());
            return 1;
        }
        if (!cmd.seed) cmd.seed = recorded.seed;
        if (!cmd.fpsGiven && recorded.fps) cmd.fps = *recorded.fps;
        if (cmd.profile.empty()) cmd.profile = recorded.profile;
        if (cmd.width == 0 && recorded.width > 0) {
            cmd.width = recorded.width;
            cmd.height = recorded.height;
        }
        // The replay ends where the recording did (and a little after, for the last frame),
        // even when it no longer plays out the same: paused, or at another frame rate.
        if (recorded.seconds) replayEnd = *recorded.seconds + kReplayOverrun;
    }

    // Without --seed every launch draws its own set-up; the log keeps the seed, so that any
    // run can be played again with --seed.
    const std::uint64_t seed = cmd.seed ? *cmd.seed : freshSeed();

    const DeviceProfile* found = DeviceProfile::find(cmd.profile);
    const DeviceProfile& profile = found ? *found : DeviceProfile::desktop();
    RuntimeOptions opts;
    opts.headless = cmd.headless || !desktopRunner();
    opts.render = cmd.render;
    opts.fps = cmd.fps;
    profile.applyTo(opts);
    // After the profile: a phone held upright is --profile phone --size 1080x2400.
    if (cmd.width > 0) {
        opts.width = cmd.width;
        opts.height = cmd.height;
    }
    // A window holds its frame rate by drawing the 3D pass smaller when it must, and so does a
    // phone; other headless frames are drawn at full size unless asked otherwise.
    opts.renderScale = cmd.renderScale.value_or(1.0f);
    opts.autoRenderScale =
        cmd.autoRenderScale || (!cmd.renderScale && (!opts.headless || profile.autoRenderScale));
    if (!cmd.prefs.empty())
        opts.prefsPath = cmd.prefs;
    else
        opts.prefsPath = profile.appFilesPrefs ? appFilesPrefsPath(info) : defaultPrefsPath(info);
    if (cmd.memoryPrefs && cmd.prefs.empty()) opts.prefsPath.clear();
    // The system gave no data folder: the player is told that progress stays in memory.
    const bool noDataFolder = opts.prefsPath.empty() && cmd.prefs.empty() && !cmd.memoryPrefs;
    if (!cmd.assets.empty()) {
        opts.assetRoots = {cmd.assets};
        if (!Assets::setRoots(opts.assetRoots, &error)) {
            std::fprintf(stderr, "error: --assets: %s\n", error.c_str());
            return 1;
        }
    }
    opts.seeded = true;
    opts.seed = seed;

    // Refused before anything is opened: the store must never rename, replace or read
    // something that is not a preference file (a device, a directory, a FIFO).
    if (!opts.prefsPath.empty() && !PreferenceStore::usablePath(opts.prefsPath, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    // A script that names its starting preferences (a recording) runs on a store of its own in
    // memory, so the replay starts where the recording did and the player's file stays.
    if (script.prefs()) {
        if (!cmd.prefs.empty())
            Log::warning("--prefs ", cmd.prefs, " is not used: ", cmd.input, " brings its own preferences");
        opts.prefsPath.clear();
    }

    Log::info("seed ", seed);
    run->rt = std::make_unique<Runtime>(opts);
    Runtime& rt = *run->rt;
    if (noDataFolder && !script.prefs()) {
        Log::warning("No data folder to keep preferences in (", SDL_GetError(), "); progress is kept in memory only");
        Prefs::store().noteUnsaved("There is no folder to save progress in: progress is not saved");
    }
    if (script.prefs())
        for (const auto& [key, value] : *script.prefs()) Prefs::setInt(key, value);
    run->driver = game.driver ? game.driver(rt, cmd) : nullptr;
    RunDriver* driver = run->driver.get();
    // After the driver: the store it set up is where the recording starts from.
    if (!cmd.record.empty()) {
        RunSettings settings;
        settings.seed = seed;
        settings.fps = opts.fps;
        settings.profile = profile.name;
        settings.width = cmd.width;
        settings.height = cmd.height;
        run->recorder = std::make_unique<InputRecorder>(Prefs::store().values(), settings);
    }
    InputRecorder* recorder = run->recorder.get();
    const std::string scene = cmd.scene.empty() ? info.firstScene : cmd.scene;
    {
        if (!rt.loadScene(scene)) {
            std::fprintf(stderr, "error: scene \"%s\" could not be loaded (see the warning above)\n", scene.c_str());
            return 1;
        }
    }
    for (const auto& s : cmd.sets) {
        if (!setFieldByPath(rt.world(), s, error)) {
            std::fprintf(stderr, "error: --set %s\n", error.c_str());
            return 1;
        }
    }
    for (const auto& w : cmd.watches) {
        std::string v;
        if (!readFieldByPath(rt.world(), w, v)) {
            std::fprintf(stderr, "error: --watch %s\n", v.c_str());
            return 2;
        }
    }

    run->watcher = std::make_unique<Watcher>(cmd.watches);
    Watcher* watcher = run->watcher.get();
    rt.addFrameHook([&script, &rt] { script.deliver(rt); });
    if (driver) rt.addFrameHook([driver, &rt] { driver->beforeInput(rt); });
    if (recorder) rt.addFrameHook([recorder] { recorder->frame(); });  // last: it stamps what the others fed
    const auto afterFrame = [watcher, driver, &rt] {
        watcher->tick(rt.world());
        if (driver) driver->afterFrame(rt);
    };
    const Run& r = *run;
    auto timeUp = [&r] {
        const std::optional<double> limit = r.cmd.seconds ? r.cmd.seconds : r.replayEnd;
        return limit && Time::unscaledTime() + 1e-9 >= *limit;
    };
    // The end of the run, once its frames are over; the run itself goes with the last copy.
    const auto finished = [run] {
        run->watcher->print(run->rt->world());
        if (run->driver) run->driver->runEnded(*run->rt);
        run->status = run->screenshotFailed ? 1 : 0;
        std::string why;
        if (run->recorder && !run->recorder->save(run->cmd.record, why)) {
            std::fprintf(stderr, "error: %s\n", why.c_str());
            run->status = 1;
        }
        Prefs::save();
        if (run->driver && run->driver->exitStatus()) run->status = *run->driver->exitStatus();
    };

    bool ranDesktop = false;
    if (!opts.headless) {
        ranDesktop = desktopRunner()(rt, cmd, info, afterFrame, finished);
        if (!ranDesktop) Log::info("No display available: running headless");
    }
    if (!ranDesktop) {
        std::unique_ptr<FramePresenter> presenter;
        if (opts.render && offscreenPresenter())
            presenter = offscreenPresenter()(rt, cmd);
        else if (!cmd.screenshots.empty())
            Log::warning("--screenshot needs --render in a headless run; no screenshot is taken");
        while (!rt.quitRequested() && !timeUp()) {
            rt.step();
            if (presenter) presenter->frameDone(rt);
            afterFrame();
        }
        if (presenter) {
            presenter->runEnded();
            run->screenshotFailed = presenter->failed();
        }
        finished();
    }
    return run->status;
}

}  // namespace engine
