#pragma once
// A script of timed input events for headless runs (--input FILE.json):
//
// { "events": [
//     { "t": 0.5, "touch": "down", "finger": 0, "x": 100, "y": 200 },   pixels from lower left
//     { "t": 0.6, "touch": "move", "finger": 0, "x": 160, "y": 200 },
//     { "t": 0.7, "touch": "up",   "finger": 0, "x": 160, "y": 200 },
//     { "t": 1.0, "key": "down", "name": "Escape" },
//     { "t": 1.1, "key": "up",   "name": "Escape" },
//     { "t": 2.0, "press": "Canvas/Main/Play" } ] }         a tap at the centre of its rect
//
// t is in unscaled seconds from the start of the run; an event is delivered in the first
// frame whose unscaled time has reached it.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Runtime;

struct InputEvent {
    enum Kind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Press } kind;
    double t = 0;
    int finger = 0;
    Vec2 position{0};
    int key = 0;
    std::string path;
};

class InputScript {
public:
    // False with a message naming the event when the text is not a valid script.
    bool parse(const std::string& text, const std::string& label, std::string& error);
    // Queues the events that are due; call once per frame before input is applied.
    void deliver(Runtime& runtime);
    bool finished() const { return next_ >= events_.size() && pendingUps_.empty(); }
    const std::vector<InputEvent>& events() const { return events_; }

private:
    std::vector<InputEvent> events_;
    size_t next_ = 0;
    std::vector<std::pair<int, Vec2>> pendingUps_;  // taps of "press" lift a frame later
};

}  // namespace engine
