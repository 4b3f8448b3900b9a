/*
 * Adds command-line options that let the game play itself, print its events or run a table of
 * trials. The options are parsed into one shared Choices, which the later callbacks read, so
 * parsing has to come first; the command line is then adjusted to suit. A single run is steered by
 * a driver that feeds the autoplayer before input and checks for the end after each frame. Trials
 * use the same driver silently in child processes, each of which sends its result back as a line
 * of text.
 */
#include "game/autoplay/AutoplayRun.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "BuildSettings.h"
#include "engine/app/Runtime.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Processes.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/PlayReport.h"

using namespace engine;

namespace game {
namespace {

struct Choices {
    bool autoplay = false, events = false;
    bool bare = false;  // started with no arguments at all
    // Zero means that no trials were asked for; the option itself accepts only 1 to 10000.
    int trials = 0;
    int jobs = 4;
    std::string level;       // empty: Level1, or every level for trials
    std::string difficulty;  // empty: medium, or every difficulty for trials
};
// One instance for the whole process, shared by the callbacks that autoplayOptions hands out.
Choices& choices() {
    static Choices c;
    return c;
}

// The names --level accepts, and the order of the levels in the trial table.
const char* const kLevels[] = {"Level1", "Level2", "Level3"};
// Game time after which a run that has not ended counts as given up.
constexpr double kLongestLevel = 20 * 60;

// Leaves out untouched when the word is unknown.
bool parseDifficulty(const std::string& text, Difficulty& out) {
    if (text == "easy")
        out = Difficulty::Easy;
    else if (text == "medium")
        out = Difficulty::Medium;
    else if (text == "hard")
        out = Difficulty::Hard;
    else
        return false;
    return true;
}

// Takes its own options out of args and leaves the others in their order. On the first bad option
// it returns false with error set, and args is still as it was.
bool take(std::vector<std::string>& args, std::string& error) {
    Choices& c = choices();
    c = Choices{};
    // Read before anything is taken out, so an option meant for another part of the program also
    // counts as an argument.
    c.bare = args.empty();
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            // A following word that starts with "--" is the next option, not a value: "--level
            // --events" fails with "--level needs a value".
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        // The whole word must be a number in range: for --jobs, "64" passes, while "65", "0" and
        // "8x" are refused. errno is cleared first because strtol sets it on overflow but does not
        // reset it on success.
        auto count = [&](int& n, int most) {
            std::string v;
            if (!value(v)) return false;
            char* end = nullptr;
            errno = 0;
            const long x = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || errno != 0 || x < 1 || x > most) {
                error = a + " needs a whole number from 1 to " + std::to_string(most) + ", got \"" +
                        v + "\"";
                return false;
            }
            n = static_cast<int>(x);
            return true;
        };
        if (a == "--autoplay") {
            c.autoplay = true;
        } else if (a == "--events") {
            c.events = true;
        } else if (a == "--level") {
            if (!value(c.level)) return false;
            if (std::find(std::begin(kLevels), std::end(kLevels), c.level) == std::end(kLevels)) {
                error = "--level must be Level1, Level2 or Level3, got \"" + c.level + "\"";
                return false;
            }
        } else if (a == "--difficulty") {
            Difficulty d;
            if (!value(c.difficulty)) return false;
            if (!parseDifficulty(c.difficulty, d)) {
                error = "--difficulty must be easy, medium or hard, got \"" + c.difficulty + "\"";
                return false;
            }
        } else if (a == "--autoplay-trials") {
            if (!count(c.trials, 10000)) return false;
        } else if (a == "--jobs") {
            if (!count(c.jobs, 64)) return false;
        } else {
            rest.push_back(a);
        }
    }
    if (c.autoplay && c.trials) {
        error = "--autoplay and --autoplay-trials do not go together";
        return false;
    }
    if (!c.autoplay && !c.trials && (!c.level.empty() || !c.difficulty.empty())) {
        error = "--level and --difficulty choose what --autoplay or --autoplay-trials plays";
        return false;
    }
    args = std::move(rest);
    return true;
}

// A variable that is set but empty counts as missing; one with a value is enough to assume a
// display.
bool noDisplay() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* s = std::getenv(v); s && *s) return false;
    return true;
}

// Needs the choices already parsed. The bare start without a display switches autoplay on before
// the test below, so it gets the same scene, seed and store as --autoplay. With --events alone the
// command line passes through unchanged.
bool adjust(CommandLine& cmd, std::string& error) {
    Choices& c = choices();
    if (c.bare && noDisplay()) {
        // Nothing to show a menu on: rather than wait unseen, the game shows what it is.
        std::printf(
            "No display found: the game plays Level1 on Medium by itself (--help lists the "
            "options).\n");
        std::fflush(stdout);
        c.autoplay = true;
        cmd.headless = true;
    }
    if (!c.autoplay && !c.trials) return true;
    if (!cmd.scene.empty() && cmd.scene != "Menu") {
        error = "the autoplayer starts at the menu; choose the level with --level";
        return false;
    }
    if (!cmd.input.empty()) {
        error = "the autoplayer plays by itself; --input replays a recording without it";
        return false;
    }
    cmd.scene = "Menu";
    // A fixed default keeps the seed the same from run to run; one given by the user is kept.
    if (!cmd.seed) cmd.seed = 1;
    // A store of its own in memory: the player's points and answers stay untouched.
    cmd.memoryPrefs = true;
    return true;
}

// Empty choices keep the defaults of AutoplaySettings. The result of parseDifficulty can be
// ignored, since the word was checked during parsing or written by playTrial.
AutoplaySettings settingsFrom(const Choices& c, std::uint64_t seed) {
    AutoplaySettings s;
    if (!c.level.empty()) s.level = c.level;
    if (!c.difficulty.empty()) parseDifficulty(c.difficulty, s.difficulty);
    s.seed = seed;
    return s;
}

// Every level open, as for a player who has unlocked them.
void openEveryLevel() {
    Prefs::setInt("lv2Unlocked", 1);
    Prefs::setInt("lv3Unlocked", 1);
}

// One run of the autoplayer (or, for a replay, of the script) with its event lines.
class AutoplayDriver : public RunDriver {
  public:
    AutoplayDriver(Runtime& rt, const Choices& c, std::uint64_t seed, bool quiet)
        : quiet_(quiet), report_([quiet](const std::string& line) {
              // Flushed line by line, so that events appear as they happen even when the output
              // goes to a pipe.
              if (!quiet) {
                  std::printf("%s\n", line.c_str());
                  std::fflush(stdout);
              }
          }) {
        // With --events alone there is no autoplayer and no listener, and the driver only reports.
        if (c.autoplay) {
            openEveryLevel();
            bot_ = std::make_unique<Autoplayer>(rt, settingsFrom(c, seed));
            // Held off while the autoplayer plays; handing over and the destructor both allow it
            // again.
            Input::allowCursorCapture(false);
            // A person's first touch, key, click or push of a stick takes over from the demo.
            listener_ = Input::Driver::addListener([this](const InputFeed& f) {
                // Input the autoplayer feeds in itself must not count, or its first press would
                // hand the game over.
                if (!bot_ || bot_->feeding() || bot_->outcome() == Autoplayer::Outcome::HandedOver)
                    return;
                // Releases do not count, nor do small stick movements: an axis at 0.3 is ignored,
                // one at -0.8 takes over.
                const bool act = f.kind == InputFeed::TouchDown ||
                                 (f.kind == InputFeed::KeyChange && f.down) ||
                                 (f.kind == InputFeed::MouseButton && f.down) ||
                                 (f.kind == InputFeed::Axis && std::abs(f.value) > 0.5f);
                // Only noted here; the switch itself waits for the next beforeInput.
                if (act) handOver_ = true;
            });
        }
    }
    // The listener captures this driver, so it must not outlive it.
    ~AutoplayDriver() override {
        if (listener_) Input::Driver::removeListener(listener_);
        Input::allowCursorCapture(true);
    }

    void beforeInput(Runtime&) override {
        if (!bot_) return;
        // handOver_ stays set, so the outcome is what keeps this from being repeated every frame.
        if (handOver_ && bot_->outcome() != Autoplayer::Outcome::HandedOver) {
            bot_->handOver();
            Input::allowCursorCapture(true);
            report_.say("handed over");
        }
        bot_->frame();
    }

    void afterFrame(Runtime& rt) override {
        // Comes first so that the tests below see this frame, and goes on after a hand-over so the
        // report stays complete.
        report_.frame(rt.world());
        if (done_) return;
        const bool handedOver = bot_ && bot_->outcome() == Autoplayer::Outcome::HandedOver;
        // After a hand-over neither leaving the level nor the time limit ends the run.
        if (handedOver) return;  // the person plays on
        bool end = report_.levelLeft();
        if (bot_ && bot_->finished()) {
            end = true;
            if (bot_->outcome() == Autoplayer::Outcome::Stuck)
                report_.say("gave up: " + bot_->problem());
        }
        // Counts only inside a level, and only beyond the limit of 20 * 60 = 1200 s.
        if (report_.inLevel() && report_.summary().seconds > kLongestLevel) {
            report_.say("gave up: the level took longer than " +
                        std::to_string(int(kLongestLevel)) + " s");
            end = true;
        }
        if (end) {
            // Keeps the messages and the quit request from being repeated if more frames follow.
            done_ = true;
            rt.requestQuit();
        }
    }

    void runEnded(Runtime&) override {
        if (!quiet_ && (report_.levelLeft() || report_.inLevel())) {
            std::printf("%s\n", report_.paragraph().c_str());
            std::fflush(stdout);
        }
    }

    // 0 for a win, 1 for a death and 3 for a run that ended with neither, such as one that got
    // stuck or took too long. After a hand-over it gives no status of its own, as the result is
    // then the person's.
    std::optional<int> exitStatus() const override {
        if (bot_ && bot_->outcome() == Autoplayer::Outcome::HandedOver) return std::nullopt;
        const PlayReport::Summary& s = report_.summary();
        if (s.won) return 0;
        if (s.died) return 1;
        return 3;
    }
    const PlayReport& report() const { return report_; }

  private:
    bool quiet_;
    PlayReport report_;
    std::unique_ptr<Autoplayer> bot_;
    int listener_ = 0;
    bool handOver_ = false, done_ = false;
};

// The defaults, neither won nor died, also stand for a trial that crashed or could not load the
// menu.
struct TrialResult {
    bool won = false, died = false;
    double seconds = 0;
    float healthLost = 0;
};

// Plays one level from the menu to its end in the calling process. It changes process-wide state
// such as the log echo and the preferences, which is why runTrials calls it in a child.
TrialResult playTrial(const Choices& c, const std::string& level, Difficulty d,
                      std::uint64_t seed, const std::vector<std::string>& assetRoots) {
    Log::setEchoToStderr(false);
    RuntimeOptions o;
    o.seeded = true;
    o.seed = seed;
    o.assetRoots = assetRoots;
    Runtime rt(o);
    Choices one = c;
    // --autoplay is off in a trial run, as the two options exclude each other, and without it the
    // driver would create no autoplayer.
    one.autoplay = true;
    one.level = level;
    one.difficulty = d == Difficulty::Easy ? "easy" : d == Difficulty::Medium ? "medium" : "hard";
    AutoplayDriver driver(rt, one, seed, true);
    rt.addFrameHook([&] { driver.beforeInput(rt); });
    TrialResult r;
    if (!rt.loadScene("Menu")) return r;
    // The driver's own quit request, made in afterFrame, is what normally ends this loop.
    while (!rt.quitRequested()) {
        rt.step();
        driver.afterFrame(rt);
    }
    const PlayReport::Summary& s = driver.report().summary();
    r.won = s.won;
    r.died = s.died;
    r.seconds = s.seconds;
    r.healthLost = s.healthLost;
    return r;
}

// Sorts its own copy. An even count gives the mean of the middle two: 10, 20, 30 and 50 give 25.
// An empty list gives NAN, so callers check first where that would be printed.
double median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Plays every trial in a child process of its own (up to `jobs` at once) and prints the table.
int runTrials(const Choices& c, const CommandLine& cmd) {
    struct Row {
        std::string level;
        Difficulty difficulty;
        std::vector<TrialResult> results;
    };
    std::vector<Row> rows;
    // Every trial reads the assets the run was given.
    const std::vector<std::string> roots =
        cmd.assets.empty()
            ? std::vector<std::string>{buildsettings::sourceAssetDir, buildsettings::generatedAssetDir}
            : std::vector<std::string>{cmd.assets};
    // Set in this process too, because the search for scene files below looks in these roots.
    if (std::string why; !Assets::setRoots(roots, &why)) {
        std::fprintf(stderr, "error: --assets: %s\n", why.c_str());
        return 1;
    }
    for (const char* level : kLevels) {
        if (!c.level.empty() && c.level != level) continue;
        // Without --level, levels that have no scene file are left out; a level named by the user
        // is kept regardless.
        if (c.level.empty() && !Assets::exists(std::string("scenes/") + level + ".json")) continue;
        for (Difficulty d : {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard}) {
            Difficulty chosen;
            if (!c.difficulty.empty() && parseDifficulty(c.difficulty, chosen) && chosen != d)
                continue;
            rows.push_back({level, d, {}});
        }
    }
    const std::uint64_t base = cmd.seed ? *cmd.seed : 1;
    struct Job {
        size_t row;
        std::uint64_t seed;
    };
    std::vector<Job> jobs;
    // Each row gets the same seeds, so levels and difficulties are compared on equal terms: with
    // base 5 and two trials, every row plays seeds 5 and 6.
    for (size_t r = 0; r < rows.size(); ++r)
        for (int i = 0; i < c.trials; ++i)
            jobs.push_back({r, base + static_cast<std::uint64_t>(i)});
    std::printf("Playing %zu trials, %d at a time...\n", jobs.size(), c.jobs);
    // Flushed before the children start, so that a child inheriting the buffer cannot print the
    // line again.
    std::fflush(stdout);

    std::string why;
    const auto answers = platform::runInChildProcesses(
        jobs.size(), c.jobs,
        [&](std::size_t i) {
            const Row& row = rows[jobs[i].row];
            // The fields and their order must match the sscanf below, which rebuilds the result in
            // the parent.
            const TrialResult r = playTrial(c, row.level, row.difficulty, jobs[i].seed, roots);
            char out[128];
            std::snprintf(out, sizeof out, "%d %d %.3f %.3f", r.won, r.died, r.seconds,
                          static_cast<double>(r.healthLost));
            return std::string(out);
        },
        why);
    if (!answers) {
        std::fprintf(stderr, "error: cannot start a trial: %s\n", why.c_str());
        return 1;
    }
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // A trial that crashed counts as neither won nor lost.
        TrialResult r;
        // Read as ints because %d cannot write to a bool, and passed on only when all four fields
        // were found.
        int won = 0, died = 0;
        if (const auto& a = (*answers)[i];
            a && std::sscanf(a->c_str(), "%d %d %lf %f", &won, &died, &r.seconds, &r.healthLost) == 4) {
            r.won = won;
            r.died = died;
        }
        rows[jobs[i].row].results.push_back(r);
    }

    std::printf("\n%-8s %-10s %5s %5s %6s %10s %8s %18s %19s\n", "level", "difficulty", "runs",
                "won", "died", "unfinished", "win rate", "median time (won)", "median health lost");
    for (const Row& row : rows) {
        int won = 0, died = 0;
        std::vector<double> times, lost;
        for (const TrialResult& r : row.results) {
            won += r.won;
            died += r.died;
            // Only wins count towards the median time, while health lost is taken from every
            // trial: wins in 100 s and 140 s and one death give a median time of 120 s.
            if (r.won) times.push_back(r.seconds);
            lost.push_back(r.healthLost);
        }
        const size_t n = row.results.size();
        char time[32] = "-";
        // With no win the column keeps its "-" and the median of an empty list is never printed.
        if (!times.empty()) std::snprintf(time, sizeof time, "%.1f s", median(times));
        // Neither won nor died: the player gave up stuck, or the trial crashed.
        const int unfinished = static_cast<int>(n) - won - died;
        std::printf("%-8s %-10s %5zu %5d %6d %10d %7.0f%% %18s %19.0f\n", row.level.c_str(),
                    difficultyName(row.difficulty), n, won, died, unfinished,
                    n ? 100.0 * won / n : 0.0, time, median(lost));
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

GameOptions autoplayOptions() {
    GameOptions g;
    g.usage =
        "                [--autoplay [--level Level1|Level2|Level3] [--difficulty "
        "easy|medium|hard]]\n"
        "                [--autoplay-trials N [--level L] [--difficulty D] [--jobs N]] [--events]";
    g.take = take;
    g.adjust = adjust;
    // Without trials it returns no status, which leaves the normal run to go ahead.
    g.runInstead = [](const CommandLine& cmd) -> std::optional<int> {
        if (!choices().trials) return std::nullopt;
        return runTrials(choices(), cmd);
    };
    g.driver = [](Runtime& rt, const CommandLine& cmd) -> std::unique_ptr<RunDriver> {
        const Choices& c = choices();
        // With neither --autoplay nor --events the game runs without a driver.
        if (!c.autoplay && !c.events) return nullptr;
        return std::make_unique<AutoplayDriver>(rt, c, cmd.seed ? *cmd.seed : 1, false);
    };
    return g;
}

}  // namespace game
