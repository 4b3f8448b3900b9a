#pragma once
// The game's entry point: parses the command line, opens the preference store, runs the
// desktop or headless runner and returns the exit status (0 normal end, 1 missing scene or
// broken file, 2 bad arguments).
#include <functional>
#include <memory>
#include <string>

#include "engine/app/CommandLine.h"

namespace engine {

class Runtime;

struct AppInfo {
    std::string name;        // window title; folder of the preference file
    std::string organisation;
    std::string firstScene;  // when --scene is not given
};

int runApplication(int argc, char** argv, const AppInfo& info);

// The desktop runner registers itself here; it returns false when no display can be opened.
using DesktopRunner = std::function<bool(Runtime&, const CommandLine&, const AppInfo&, const std::function<void()>& perFrame)>;
void setDesktopRunner(DesktopRunner runner);

// Headless runs with --render draw their frames offscreen; the renderer registers what finishes
// each such frame (the user-interface layer, screenshots that are due).
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    virtual void frameDone(Runtime& rt) = 0;
    virtual void runEnded() {}  // reports screenshots whose time never came
};
// Returns null (after one log line) when the runtime has nothing to draw with.
using PresenterFactory = std::function<std::unique_ptr<FramePresenter>(Runtime&, const CommandLine&)>;
void setOffscreenPresenter(PresenterFactory factory);

}  // namespace engine
