/*
 * Sets up the state of a run and advances it frame by frame. The constructor resets the shared
 * time and input, opens assets and preferences, then creates the world and runs the registered
 * installers on the runtime. step() moves time, input, physics and the world on in a fixed order;
 * runFor() and runUntil() repeat it until unscaled time runs out or a quit is requested.
 */
#include "engine/app/Runtime.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include "BuildSettings.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {
namespace {
Runtime* gRuntime = nullptr;
std::multimap<int, Runtime::Installer>& installers() {
    // A function-local static exists from its first use, so installers can be added during static
    // initialisation.
    static std::multimap<int, Runtime::Installer> m;
    return m;
}
}  // namespace

void Runtime::addInstaller(int order, Installer installer) { installers().emplace(order, std::move(installer)); }

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)), previous_(gRuntime) {
    gRuntime = this;
    // frameTime() divides by this.
    if (options_.fps <= 0) options_.fps = 60;
    Time::Driver::reset();
    Input::Driver::reset();
    Screen::setSize(options_.width, options_.height);
    Screen::setDpi(options_.dpi);
    Input::setTouchOnly(options_.touchOnly);
    if (options_.assetRoots.empty())
        options_.assetRoots = {buildsettings::sourceAssetDir, buildsettings::generatedAssetDir};
    // VORRELLE_ASSETS names an archive that stands in for the build's asset folders, so that
    // whole test runs can read the game's assets from the packed file.
    if (const char* pack = std::getenv("VORRELLE_ASSETS"); pack && *pack) {
        // The first build folder becomes the archive and the second is dropped as a duplicate;
        // other roots keep their places.
        std::vector<std::string> roots;
        for (auto& r : options_.assetRoots) {
            const bool ours =
                r == buildsettings::sourceAssetDir || r == buildsettings::generatedAssetDir;
            if (!ours)
                roots.push_back(r);
            else if (std::find(roots.begin(), roots.end(), pack) == roots.end())
                roots.push_back(pack);
        }
        options_.assetRoots = std::move(roots);
    }
    Assets::setRoots(options_.assetRoots);
    Prefs::open(options_.prefsPath);
    if (options_.seeded) Random::seed(options_.seed);
    world_ = std::make_unique<World>();
    for (auto& [order, install] : installers()) install(*this);
}

Runtime::~Runtime() {
    // The world goes while current() still returns this runtime, and before the save, which so
    // includes preferences written during its teardown.
    world_.reset();
    Prefs::save();
    if (gRuntime == this) gRuntime = previous_;
}

Runtime* Runtime::current() { return gRuntime; }

bool Runtime::loadScene(const std::string& name) { return world_->loadSceneNow(name); }

void Runtime::step(float dt) {
    Time::Driver::beginFrame(dt < 0 ? frameTime() : dt);
    for (auto& h : frameHooks_) h();  // devices and scripts queue this frame's events
    Input::Driver::beginFrame();
    World& w = *world_;
    w.beginFrame();
    accumulator_ += Time::deltaTime();
    int steps = 0;
    // A hair of slack so that rounding of frame times does not skip a step.
    constexpr double kSlack = 1e-6;
    // With 1/60 s frames at normal time scale, the first frame gathers 0.0167 and takes no step;
    // the second reaches 0.0333, takes one and carries 0.0133 over.
    while (accumulator_ + kSlack >= Time::kFixedDeltaTime && steps < Time::kMaxStepsPerFrame) {
        Time::Driver::setInFixedStep(true);
        w.fixedStep();
        Time::Driver::setInFixedStep(false);
        accumulator_ -= Time::kFixedDeltaTime;
        ++steps;
    }
    // After a long frame the backlog is cut to one step at most, so slow frames cannot pile up
    // ever more physics work.
    if (steps == Time::kMaxStepsPerFrame) accumulator_ = std::min(accumulator_, double(Time::kFixedDeltaTime));
    w.update();
    w.lateUpdate();
    w.endFrame();
    w.render();
    w.gui();
}

void Runtime::runFor(double seconds) {
    const double end = Time::unscaledTime() + seconds - 1e-9;
    while (Time::unscaledTime() < end && !quit_) step();
}

bool Runtime::runUntil(const std::function<bool()>& pred, double maxSeconds) {
    const double end = Time::unscaledTime() + maxSeconds;
    // Tested before the time limit, so a condition met by the last frame still counts.
    while (!pred()) {
        if (Time::unscaledTime() >= end || quit_) return false;
        step();
    }
    return true;
}

void quit() {
    Prefs::save();
    if (Runtime* r = Runtime::current()) r->requestQuit();
}

}  // namespace engine
