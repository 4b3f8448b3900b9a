#pragma once
// The game's entry point: parses the command line, opens the preference store, runs the
// desktop or headless runner and returns the exit status (0 normal end, 1 missing scene or
// broken file, 2 bad arguments).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"

namespace engine {

class Runtime;

// A game's own part of a run that takes part in every frame (an autoplayer, a demo). It ends
// the run with Runtime::requestQuit() and may give the exit status.
class RunDriver {
public:
    virtual ~RunDriver() = default;
    virtual void beforeInput(Runtime&) {}  // each frame, before the frame's input is applied
    virtual void afterFrame(Runtime&) {}
    virtual void runEnded(Runtime&) {}
    virtual std::optional<int> exitStatus() const { return std::nullopt; }
};

// Options a game adds to the command line, and what they do.
struct GameOptions {
    std::string usage;  // lines added to the usage text
    // Takes the game's own arguments out of `args`; false with a one-line message when wrong.
    std::function<bool(std::vector<std::string>& args, std::string& error)> take;
    // After the whole command line is read: may change it (first scene, seed, prefs), or fail
    // with a message.
    std::function<bool(CommandLine&, std::string& error)> adjust;
    // A run of the game's own in place of the ordinary one: its exit status, or none to go on.
    std::function<std::optional<int>(const CommandLine&)> runInstead;
    // The driver of an ordinary run, or null for none.
    std::function<std::unique_ptr<RunDriver>(Runtime&, const CommandLine&)> driver;
};

struct AppInfo {
    std::string name;        // window title; folder of the preference file
    std::string organisation;
    std::string firstScene;  // when --scene is not given
    GameOptions game;
};

int runApplication(int argc, char** argv, const AppInfo& info);

// The desktop runner registers itself here; it returns false when no display can be opened.
// It calls perFrame after every frame and finished() once the run is over: before it returns
// on the desktop, later in a browser, whose page runs the frames after the runner returned
// (everything the run uses outlives the call).
using DesktopRunner = std::function<bool(Runtime&, const CommandLine&, const AppInfo&,
                                         std::function<void()> perFrame, std::function<void()> finished)>;
void setDesktopRunner(DesktopRunner runner);

// Headless runs with --render draw their frames offscreen; the renderer registers what finishes
// each such frame (the user-interface layer, screenshots that are due).
class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    virtual void frameDone(Runtime& rt) = 0;
    virtual void runEnded() {}  // reports screenshots whose time never came
    virtual bool failed() const { return false; }  // a screenshot could not be written
};
// Returns null (after one log line) when the runtime has nothing to draw with.
using PresenterFactory = std::function<std::unique_ptr<FramePresenter>(Runtime&, const CommandLine&)>;
void setOffscreenPresenter(PresenterFactory factory);

}  // namespace engine
