// The game in a desktop window on SDL's offscreen video driver, driven by window-system events
// as a player's mouse and keyboard would make them: the mouse is captured for looking while the
// player plays, and free to press buttons in the level's dialogs and in the menu.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "Devices.h"
#include "engine/Engine.h"
#include "engine/app/Application.h"
#include "engine/app/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "game/state/GameNames.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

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

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void key(SDL_Scancode code) {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        push(e);
    }
}

void moveMouse(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    push(e);
}

void windowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    push(e);
}

// A left click at the middle of a button, in window coordinates (from the top).
void click(Runtime& rt, const char* path) {
    GameObject* o = rt.world().findPath(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path << " is not shown";
    const Rect r = o->getComponent<RectTransform>()->screenRect();
    const int x = static_cast<int>(r.x + r.width / 2);
    const int y = Screen::height() - static_cast<int>(r.y + r.height / 2);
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

float yaw(Runtime& rt) { return rt.world().find("Player")->transform().eulerAngles().y; }

bool shown(Runtime& rt, const char* path) {
    GameObject* o = rt.world().findPath(path);
    return o && o->activeInHierarchy();
}

}  // namespace

TEST(MouseCapture, LooksWhilePlayingAndIsFreeInDialogsAndMenus) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    const fs::path dir = fs::temp_directory_path() / ("vorrelle-mouse-capture-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string prefs = (dir / "prefs.txt").string();

    float before = 0;
    const std::vector<Step> steps = {
        {"playing: the mouse is captured and its motion turns the view",
         [&](Runtime& rt) {
             EXPECT_TRUE(Input::cursorCaptured());
             before = yaw(rt);
             moveMouse(120, 0);
         }},
        {"turned right",
         [&](Runtime& rt) {
             EXPECT_GT(std::remainder(yaw(rt) - before, 360.0f), 2.0f);
             key(SDL_SCANCODE_ESCAPE);
         }},
        {"the back key asks to quit and lets the mouse go",
         [&](Runtime& rt) {
             EXPECT_TRUE(shown(rt, "LevelHud/QuitMenu"));
             EXPECT_FALSE(Input::cursorCaptured());
             before = yaw(rt);
             moveMouse(120, 0);
         }},
        {"a free mouse does not turn the view; it presses Stay",
         [&](Runtime& rt) {
             EXPECT_FLOAT_EQ(yaw(rt), before);
             click(rt, "LevelHud/QuitMenu/Dialog/Stay");
         }},
        {"back in play, the mouse is captured again",
         [&](Runtime& rt) {
             EXPECT_FALSE(shown(rt, "LevelHud/QuitMenu"));
             EXPECT_EQ(Time::timeScale(), 1.0f);
             EXPECT_TRUE(Input::cursorCaptured());
             windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
         }},
        {"the window loses focus: the level pauses, the mouse goes free",
         [&](Runtime& rt) {
             EXPECT_TRUE(shown(rt, "LevelHud/Options"));
             EXPECT_FALSE(Input::cursorCaptured());
             windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
         }},
        {"back in the window, the options menu waits with the mouse free",
         [&](Runtime& rt) {
             EXPECT_TRUE(shown(rt, "LevelHud/Options"));
             EXPECT_FALSE(Input::cursorCaptured());
             click(rt, "LevelHud/Options/Dialog/Resume");
         }},
        {"resumed: captured",
         [&](Runtime& rt) {
             EXPECT_FALSE(shown(rt, "LevelHud/Options"));
             EXPECT_TRUE(Input::cursorCaptured());
             rt.world().loadScene(game::scenes::Menu);
         },
         10},
        {"in the menu the mouse is free and presses buttons",
         [&](Runtime& rt) {
             EXPECT_FALSE(Input::cursorCaptured());
             click(rt, "Canvas/MainMenu/Points");
         }},
        {"the points page opened",
         [&](Runtime& rt) {
             EXPECT_TRUE(shown(rt, "Canvas/PointsMenu"));
             EXPECT_FALSE(Input::cursorCaptured());
         }},
    };
    const size_t count = steps.size();
    size_t done = 0;
    GameOptions options;
    options.driver = [&](Runtime&, const CommandLine&) -> std::unique_ptr<RunDriver> {
        Prefs::setInt(game::prefkeys::GDPRoption, 1);  // the consent question answered
        return std::make_unique<Scripted>(steps, done);
    };
    std::vector<std::string> args = {"vorrelle", "--scene", "DoorTest", "--size", "480x270",
                                     "--seconds", "60",    "--prefs", prefs};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    LogCapture log;
    const int status = runApplication(static_cast<int>(argv.size()), argv.data(),
                                      {"Vorrelle", "Vorrelle", "Menu", options});
    fs::remove_all(dir);
    NEED_GPU(!log.containsInfo("No display available"), "no offscreen window could be made");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(done, count) << "the run ended before every step";
}
