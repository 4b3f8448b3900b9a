#pragma once
// One main loop shared by the desktop and headless runners, and by tests:
//
//   engine::Runtime rt;                 // headless: null devices, fixed 1/60 s frames
//   rt.loadScene("Sandbox");
//   rt.runFor(2.0);
//   auto* door = rt.world().findPath("House/Door");
//
// Frame order: input → physics steps at 0.02 s (step hooks, simulation, trigger and contact
// events) → frame updates → sequences → late updates → destroy queue → pending scene load →
// render → UI pass.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

struct RuntimeOptions {
    bool headless = true;
    bool render = false;  // draw frames even when headless (offscreen), for screenshots
    int fps = 60;         // fixed frame rate of headless runs
    int width = 1280, height = 720;
    float dpi = 0;           // the screen's density; 0: the display's own (96 headless)
    bool touchOnly = false;  // a phone: see Input::setTouchOnly
    bool keepShape = false;  // a window keeps width:height and is not resized
    float renderScale = 1;         // the 3D pass's size as a fraction of the screen's
    bool autoRenderScale = false;  // the renderer picks the scale that holds the frame rate
    std::vector<std::string> assetRoots;  // empty: the build's asset folders
    std::string prefsPath;                // empty: in-memory store
    bool seeded = false;
    std::uint64_t seed = 0;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* current();
    World& world() { return *world_; }
    const RuntimeOptions& options() const { return options_; }

    // Loads at once (not at the end of a frame); false and a warning when it fails.
    bool loadScene(const std::string& name);
    // One frame of dt unscaled seconds (default: the fixed frame time).
    void step(float dt = -1.0f);
    void runFor(double unscaledSeconds);
    // Steps until pred() holds or the time runs out; true when it held.
    bool runUntil(const std::function<bool()>& pred, double maxUnscaledSeconds);
    float frameTime() const { return 1.0f / static_cast<float>(options_.fps); }

    // Engine parts install their modules here, in order (physics before audio, ...).
    using Installer = std::function<void(Runtime&)>;
    static void addInstaller(int order, Installer installer);
    // Called at the start of each frame, before queued input is applied (devices, scripts).
    void addFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }
    // True once the game asked to quit (engine::quit()).
    bool quitRequested() const { return quit_; }
    // Finds the screen point at the centre of a user-interface object (set by the UI module).
    using PressLocator = std::function<bool(GameObject&, Vec2& centre)>;
    void setPressLocator(PressLocator f) { pressLocator_ = std::move(f); }
    bool locatePress(GameObject& o, Vec2& centre) const { return pressLocator_ && pressLocator_(o, centre); }
    void requestQuit() { quit_ = true; }

private:
    RuntimeOptions options_;
    std::unique_ptr<World> world_;
    std::vector<std::function<void()>> frameHooks_;
    PressLocator pressLocator_;
    double accumulator_ = 0;
    bool quit_ = false;
    Runtime* previous_ = nullptr;
};

// Ends the application at the end of the frame, after saving the preference store.
void quit();

}  // namespace engine
