#pragma once
// A script of timed input events for headless runs (--input FILE.json):
//
// { "events": [
//     { "t": 0.5, "touch": "down", "finger": 0, "x": 100, "y": 200 },   pixels from lower left
//     { "t": 0.6, "touch": "move", "finger": 0, "x": 160, "y": 200 },
//     { "t": 0.7, "touch": "up",   "finger": 0, "x": 160, "y": 200 },
//     { "t": 1.0, "key": "down", "name": "Escape" },
//     { "t": 1.1, "key": "up",   "name": "Escape" },
//     { "t": 2.0, "press": "Canvas/Main/Play" },        a tap at the centre of its rect
//     { "t": 2.5, "touch": "cancel", "finger": 0 },
//     { "t": 3.0, "mouse": "down", "button": 0 },       "up"; "move" with "x" and "y"; "motion"
//                                                       with the movement in "x" and "y"
//     { "t": 3.5, "axis": "Horizontal", "value": 0.5 },   a controller stick
//     { "t": 4.0, "device": "keyboard" },        the device last used: "touch", "keyboard" or
//                                                "controller"
//     { "t": 4.5, "cursor": "captured" } ],      the mouse cursor captured ("free" releases it)
//   "prefs": { "GDPRoption": 1 },      optional: the preference store the run starts from
//   "run": { "seed": 7, "fps": 60, "profile": "phone", "width": 2400, "height": 1080,
//            "seconds": 81.5 } }       optional, each part too: how the recorded run was set up
//                                      and when it ended, for a replay to do the same
//
// t is in unscaled seconds from the start of the run; an event is delivered in the first
// frame whose unscaled time has reached it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Runtime;

struct InputEvent {
    enum Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        KeyDown,
        KeyUp,
        Press,
        TouchCancel,
        MouseDown,
        MouseUp,
        MouseMove,
        MouseMotion,
        Axis,
        DeviceUsed,
        Cursor
    } kind;
    double t = 0;
    // The mouse button for MouseDown and MouseUp; the Input::Device for DeviceUsed; 1 for a
    // captured Cursor.
    int finger = 0;
    Vec2 position{0};
    int key = 0;
    std::string path;  // the axis name for Axis
    float value = 0;
};

// How a recorded run was set up; a replay uses what the command line does not give.
struct RunSettings {
    std::optional<std::uint64_t> seed;
    std::optional<int> fps;
    std::string profile;        // empty: not recorded
    int width = 0, height = 0;  // 0: the profile's own
    std::optional<double> seconds;  // unscaled time at which the recording ended
};

class InputScript {
public:
    // Scripts are a few events per second of play; a larger file is not one.
    static constexpr std::size_t kMaxBytes = std::size_t(64) << 20;

    // False with a message naming the event when the text is not a valid script.
    bool parse(const std::string& text, const std::string& label, std::string& error);
    // Queues the events that are due; call once per frame before input is applied.
    void deliver(Runtime& runtime);
    bool finished() const { return next_ >= events_.size() && pendingUps_.empty(); }
    const std::vector<InputEvent>& events() const { return events_; }
    // The store contents the script's run began with, when it names them.
    const std::optional<std::map<std::string, std::int32_t>>& prefs() const { return prefs_; }
    const RunSettings& run() const { return run_; }

    // The text of a script that plays `events` (in order of time) from the store `prefs`.
    static std::string write(const std::vector<InputEvent>& events,
                             const std::map<std::string, std::int32_t>& prefs,
                             const RunSettings& run = {});

private:
    std::vector<InputEvent> events_;
    std::optional<std::map<std::string, std::int32_t>> prefs_;
    RunSettings run_;
    size_t next_ = 0;
    std::vector<std::pair<int, Vec2>> pendingUps_;  // taps of "press" lift a frame later
};

}  // namespace engine
