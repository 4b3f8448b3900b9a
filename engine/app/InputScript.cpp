/*
 * Reads a timed list of touches, key changes and presses from JSON and feeds it to the input
 * driver as the clock passes each time. parse checks every event and sorts the list; deliver,
 * called once per frame, walks it with an index that only moves forward, so an event is sent once.
 * A press on a user-interface object is played as a touch at its centre, whose release is kept
 * back until the next call.
 */
#include "engine/app/InputScript.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

bool InputScript::parse(const std::string& text, const std::string& label, std::string& error) {
    using nlohmann::json;
    // Starts afresh, so one object can parse again. After a failure the events before the faulty
    // one remain here, unsorted, so the result is usable only when parse returned true.
    events_.clear();
    next_ = 0;
    // With exceptions switched off, broken text comes back as a discarded value, which is tested
    // next.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = label + ": malformed JSON";
        return false;
    }
    // A bare array is taken as the list itself; an object without "events" falls through to the
    // array check and is refused there.
    const json list = doc.is_object() && doc.contains("events") ? doc["events"] : doc;
    if (!list.is_array()) {
        error = label + ": expected {\"events\": [...]} or a list of events";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        const std::string where = label + ": event " + std::to_string(i) + ": ";
        // The order of the tests matters: the number is read only once it is known to be there and
        // to be numeric.
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || e["t"].get<double>() < 0) {
            error = where + "needs a time \"t\" in seconds, 0 or more";
            return false;
        }
        InputEvent ev{};
        ev.t = e["t"].get<double>();
        if (e.contains("touch")) {
            const std::string phase = e["touch"].is_string() ? e["touch"].get<std::string>() : "";
            // Press serves here as the mark for an unrecognised phase, as a touch entry can never
            // mean it; the check below turns it into an error.
            ev.kind = phase == "down" ? InputEvent::TouchDown
                      : phase == "move" ? InputEvent::TouchMove
                      : phase == "up"   ? InputEvent::TouchUp
                                        : InputEvent::Press;
            if (ev.kind == InputEvent::Press) {
                error = where + "\"touch\" must be \"down\", \"move\" or \"up\"";
                return false;
            }
            if (!e.contains("x") || !e.contains("y") || !e["x"].is_number() || !e["y"].is_number()) {
                error = where + "a touch needs pixel positions \"x\" and \"y\"";
                return false;
            }
            if (e.contains("finger") && (!e["finger"].is_number_integer() || e["finger"].get<int>() < 0)) {
                error = where + "\"finger\" must be a whole number 0 or more";
                return false;
            }
            // Without "finger" the touch belongs to finger 0, which is enough for single-touch
            // scripts.
            ev.finger = e.value("finger", 0);
            ev.position = Vec2(e["x"].get<float>(), e["y"].get<float>());
        } else if (e.contains("key")) {
            const std::string phase = e["key"].is_string() ? e["key"].get<std::string>() : "";
            if (phase != "down" && phase != "up") {
                error = where + "\"key\" must be \"down\" or \"up\"";
                return false;
            }
            ev.kind = phase == "down" ? InputEvent::KeyDown : InputEvent::KeyUp;
            const std::string name = e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>() : "";
            const Key k = keyFromName(name);
            if (k == Key::Unknown) {
                error = where + "unknown key name \"" + name + "\"";
                return false;
            }
            // Stored as a plain int and cast back to Key on delivery.
            ev.key = static_cast<int>(k);
        } else if (e.contains("press")) {
            if (!e["press"].is_string() || e["press"].get<std::string>().empty()) {
                error = where + "\"press\" needs the path of a user-interface object";
                return false;
            }
            ev.kind = InputEvent::Press;
            ev.path = e["press"].get<std::string>();
        } else {
            error = where + "needs \"touch\", \"key\" or \"press\"";
            return false;
        }
        events_.push_back(ev);
    }
    // Events may be written in any order, but deliver stops at the first one not yet due and so
    // needs them ascending. The stable sort keeps file order for equal times: a "down" and an "up"
    // both at 1.0 stay in that order.
    std::stable_sort(events_.begin(), events_.end(), [](auto& a, auto& b) { return a.t < b.t; });
    return true;
}

void InputScript::deliver(Runtime& runtime) {
    // Releases the presses of the previous call before new events go out, so a press is down in
    // one frame and up in the next and the game can see both.
    for (auto& [finger, pos] : pendingUps_) Input::Driver::touchUp(finger, pos);
    pendingUps_.clear();
    constexpr int kPressFinger = 10;  // out of the way of scripted fingers
    const double now = Time::unscaledTime() + 1e-9;
    // Sends everything that came due since the last call: with the clock at 0.12, events at 0.10
    // and 0.11 both go out now, in order.
    while (next_ < events_.size() && events_[next_].t <= now) {
        const InputEvent& e = events_[next_++];
        switch (e.kind) {
            case InputEvent::TouchDown: Input::Driver::touchDown(e.finger, e.position); break;
            case InputEvent::TouchMove: Input::Driver::touchMove(e.finger, e.position); break;
            case InputEvent::TouchUp: Input::Driver::touchUp(e.finger, e.position); break;
            case InputEvent::KeyDown: Input::Driver::key(static_cast<Key>(e.key), true); break;
            case InputEvent::KeyUp: Input::Driver::key(static_cast<Key>(e.key), false); break;
            case InputEvent::Press: {
                // The path is looked up when the press is due, so it may name an object that did
                // not exist when the script was read. If it is not found or not on screen, the
                // press is dropped with a warning and the script goes on.
                GameObject* o = runtime.world().findPath(e.path);
                Vec2 centre;
                if (!o) {
                    Log::warning("press: no object at path \"", e.path, "\"");
                } else if (!runtime.locatePress(*o, centre)) {
                    Log::warning("press: \"", e.path, "\" is not a user-interface object on screen");
                } else {
                    Input::Driver::touchDown(kPressFinger, centre);
                    // Keeps the position of the touch, so the release lands on the same spot even
                    // if the object has moved by then.
                    pendingUps_.emplace_back(kPressFinger, centre);
                }
                break;
            }
        }
    }
}

}  // namespace engine
