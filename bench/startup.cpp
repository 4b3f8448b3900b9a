// Start-up in a desktop window (it needs a display: run it under xvfb-run where there is none):
//   first swap     from the exec of a fresh process to the first frame shown
//   level frame    from the press of the difficulty button (Easy) to the first frame of the
//                  level shown
// Each run is a new process that goes through the game's own start (window, menu, the presses a
// player makes). Beside them, measured in the same run, turn by turn:
//   exec only      the exec of a fresh process that links the same libraries and ends at once
//   parse level    parsing the level's scene file as JSON, in the process that loads it
//
//   startup [--runs R] [--level NAME]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Runtime.h"
#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

double nowMs() {
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double minOf(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// Goes through the menu as a player would and notes the times; ends the run at the level.
class Timing : public RunDriver {
  public:
    Timing(double start, int out, std::string level) : start_(start), out_(out), level_(std::move(level)) {}

    void beforeInput(Runtime& rt) override {
        ++frame_;
        if (lift_) {
            Input::Driver::touchUp(kFinger, at_);
            lift_ = false;
            if (pressing_ == "Canvas/DifficultyMenu/Easy") pressed_ = nowMs();
            return;
        }
        if (pressed_ > 0 || frame_ < next_) return;
        for (const char* path : {"Canvas/Consent/Dialog/Accept", "Canvas/MainMenu/Play"})
            if (press(rt, path)) return;
        if (press(rt, "Canvas/LevelsMenu/" + level_)) return;
        press(rt, "Canvas/DifficultyMenu/Easy");
    }

    void afterFrame(Runtime& rt) override {
        if (firstSwap_ < 0) firstSwap_ = nowMs() - start_;
        // The level loads at the end of the press's frame, which then draws it.
        if (pressed_ > 0 && rt.world().sceneName() == level_) {
            const double level = nowMs() - pressed_;
            // The baseline: parsing the same scene file, here and now.
            const double t0 = nowMs();
            auto text = Assets::readText("scenes/" + level_ + ".json");
            const nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
            const double parse = nowMs() - t0;
            char line[128];
            const int n = std::snprintf(line, sizeof line, "%.3f %.3f %.3f %d\n", firstSwap_, level,
                                        parse, j.is_discarded() ? 0 : 1);
            if (write(out_, line, static_cast<size_t>(n)) != n) std::perror("startup: write");
            rt.requestQuit();
        }
    }

  private:
    static constexpr int kFinger = 7;
    bool press(Runtime& rt, const std::string& path) {
        GameObject* o = rt.world().findPath(path);
        if (!o || !o->activeInHierarchy() || !rt.locatePress(*o, at_)) return false;
        Input::Driver::touchDown(kFinger, at_);
        lift_ = true;
        pressing_ = path;
        next_ = frame_ + 12;  // menus change on the frames after
        return true;
    }

    double start_;
    int out_;
    std::string level_;
    int frame_ = 0, next_ = 20;
    bool lift_ = false;
    std::string pressing_;
    Vec2 at_{0};
    double firstSwap_ = -1, pressed_ = -1;
};

// One fresh process: the times it wrote, or false.
bool runChild(const char* self, const std::vector<std::string>& extra, std::string& got) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        close(fds[0]);
        std::vector<std::string> args = {self, "--child", std::to_string(start), std::to_string(fds[1])};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(self, argv.data());
        _exit(127);
    }
    close(fds[1]);
    got.clear();
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) got.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status);
}

int child(int argc, char** argv) {
    const double start = std::atof(argv[2]);
    const int out = std::atoi(argv[3]);
    const std::string mode = argc > 4 ? argv[4] : "";
    if (mode == "--exec-only") {
        const std::string line = std::to_string(nowMs() - start) + "\n";
        return write(out, line.data(), line.size()) == static_cast<ssize_t>(line.size()) ? 0 : 1;
    }
    const std::string level = argc > 5 ? argv[5] : "Level1";
    const std::string prefs = "/tmp/vorrelle-startup-" + std::to_string(getpid()) + ".prefs";
    std::vector<std::string> args = {argv[0], "--prefs", prefs, "--seconds", "30"};
    std::vector<char*> cargs;
    for (auto& a : args) cargs.push_back(a.data());
    GameOptions game;
    game.driver = [&](Runtime&, const CommandLine&) {
        return std::make_unique<Timing>(start, out, level);
    };
    const int status =
        runApplication(static_cast<int>(cargs.size()), cargs.data(), {"Vorrelle", "Vorrelle", "Menu", game});
    std::remove(prefs.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--child") return child(argc, argv);
    int runs = 5;
    std::string level = "Level1";
    for (int i = 1; i < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            runs = std::atoi(argv[i + 1]);
        } else if (a == "--level" && i + 1 < argc) {
            level = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: startup [--runs R] [--level NAME]\n");
            return 2;
        }
    }
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "startup: needs a display (try xvfb-run)\n");
        return 2;
    }
    char self[4096];
    const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) return 1;
    self[len] = 0;
    std::vector<double> swap, exec, press, parse;
    for (int r = 0; r < runs; ++r) {
        std::string got;
        if (runChild(self, {"--exec-only"}, got)) exec.push_back(std::atof(got.c_str()));
        double s = 0, l = 0, p = 0;
        int ok = 0;
        if (!runChild(self, {"--game", level}, got) ||
            std::sscanf(got.c_str(), "%lf %lf %lf %d", &s, &l, &p, &ok) != 4 || !ok) {
            std::fprintf(stderr, "startup: run %d did not reach %s (%s)\n", r + 1, level.c_str(),
                         got.c_str());
            continue;
        }
        swap.push_back(s);
        press.push_back(l);
        parse.push_back(p);
    }
    if (swap.empty()) return 1;
    std::printf("%-26s %10s %10s %10s\n", "", "min ms", "median ms", "vs base");
    std::printf("%-26s %10.1f %10.1f %9.1fx\n", "first swap", minOf(swap), median(swap),
                median(swap) / median(exec));
    std::printf("%-26s %10.1f %10.1f %10s\n", "  exec only (base)", minOf(exec), median(exec), "");
    std::printf("%-26s %10.1f %10.1f %9.1fx\n", ("press to " + level + " frame").c_str(),
                minOf(press), median(press), median(press) / median(parse));
    std::printf("%-26s %10.1f %10.1f %10s\n", "  parse its scene (base)", minOf(parse),
                median(parse), "");
    return 0;
}
