#pragma once
// The game in a desktop window on SDL's offscreen video driver, driven by window-system events
// as a player's mouse and keyboard would make them: a run plays a list of steps in the
// window's own frames, each step acting and then leaving a few frames for the game to answer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Devices.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/state/GameNames.h"

namespace desktoptest {

using namespace engine;

// One step of the run: what it does, then how many frames pass before the next step looks.
struct Step {
    const char* what;
    std::function<void(Runtime&)> act;
    int frames = 3;
};

// Plays the steps one after the other in the window's own frames, then ends the run.
class Scripted : public RunDriver {
  public:
    Scripted(std::vector<Step> steps, size_t& done) : steps_(std::move(steps)), done_(done) {}
    void afterFrame(Runtime& rt) override {
        if (wait_-- > 0) return;
        if (next_ == steps_.size()) {
            rt.requestQuit();
            return;
        }
        const Step& s = steps_[next_++];
        done_ = next_;
        SCOPED_TRACE(s.what);
        s.act(rt);
        wait_ = s.frames;
    }

  private:
    std::vector<Step> steps_;
    size_t& done_;
    size_t next_ = 0;
    int wait_ = 20;  // the level settles
};

inline void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

inline void key(SDL_Scancode code) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        push(e);
    }
}

inline void moveMouse(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    push(e);
}

inline void windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    push(e);
}

// A left click at a screen point (pixels from the lower left), in window coordinates.
inline void clickAt(Vec2 screen) {
    const int x = static_cast<int>(screen.x);
    const int y = Screen::height() - static_cast<int>(screen.y);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event b{};
        b.type = type;
        b.button.button = SDL_BUTTON_LEFT;
        b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        b.button.x = x;
        b.button.y = y;
        push(b);
    }
}

// A left click at the middle of a button.
inline void click(Runtime& rt, const std::string& path) {
    GameObject* o = rt.world().findPath(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not shown";
    const Rect r = o->getComponent<RectTransform>()->screenRect();
    clickAt({r.x + r.width / 2, r.y + r.height / 2});
}

inline bool shown(Runtime& rt, const std::string& path) {
    GameObject* o = rt.world().findPath(path);
    return o && o->activeInHierarchy();
}

// Runs the game in a 480x270 window from `scene` through the steps; false when no offscreen
// window could be made (see NEED_GPU). `prepare` runs before the first frame.
inline bool runSteps(const char* scene, const std::vector<Step>& steps,
                     std::function<void()> prepare = {}) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() /
                         ("vorrelle-desktop-" + std::to_string(::getpid()) + "-" + scene);
    fs::create_directories(dir);
    const std::string prefs = (dir / "prefs.txt").string();
    size_t done = 0;
    GameOptions options;
    options.driver = [&](Runtime&, const CommandLine&) -> std::unique_ptr<RunDriver> {
        Prefs::setInt(game::prefkeys::GDPRoption, 1);  // the consent question answered
        if (prepare) prepare();
        return std::make_unique<Scripted>(steps, done);
    };
    std::vector<std::string> args = {"vorrelle", "--scene", scene,   "--size", "480x270",
                                     "--seconds", "60",     "--prefs", prefs};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    LogCapture log;
    const int status = runApplication(static_cast<int>(argv.size()), argv.data(),
                                      {"Vorrelle", "Vorrelle", "Menu", options});
    fs::remove_all(dir);
    if (log.containsInfo("No display available")) return false;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(done, steps.size()) << "the run ended before every step";
    return true;
}

}  // namespace desktoptest
