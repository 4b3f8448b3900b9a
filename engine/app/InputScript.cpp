/*
 * Reads input scripts, plays them into the input driver and writes them from recorded events.
 * Parsing checks the whole JSON text and leaves a list sorted by time, along with optional
 * starting preferences and run settings. Delivery then walks that list once, a frame at a time,
 * with next_ marking the first event not yet fed. A press on an interface object becomes a touch
 * whose release waits in pendingUps_ for the following delivery. Writing uses the same keys and
 * phase words that parsing accepts, so the two have to change together.
 */
#include "engine/app/InputScript.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/app/Runtime.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

// Clears the earlier script's events, preferences and run settings first. Events are appended as
// they pass, so after a false return the list may hold those before the faulty one and is not yet
// sorted; the caller should use the result only on true. The label opens each message to tell
// which script is at fault.
bool InputScript::parse(const std::string& text, const std::string& label, std::string& error) {
    using nlohmann::json;
    events_.clear();
    prefs_.reset();
    run_ = RunSettings{};
    next_ = 0;
    std::string why;
    const auto parsed = parseJson(text, why);
    if (!parsed) {
        error = label + ": malformed JSON: " + why;
        return false;
    }
    const json& doc = *parsed;
    // Both forms end up as one list. An object without "events" stays an object here and so fails
    // the array test below. A bare list has no place for "prefs" or "run".
    const json list = doc.is_object() && doc.contains("events") ? doc["events"] : doc;
    if (!list.is_array()) {
        error = label + ": expected {\"events\": [...]} or a list of events";
        return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        const std::string where = label + ": event " + std::to_string(i) + ": ";
        // The order of these tests matters: indexing a const json object with a missing key is
        // undefined, so contains() has to come before each e[...] here and below. Writing the
        // comparison as a negated >= also refuses a NaN.
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number() ||
            !(e["t"].get<double>() >= 0)) {
            error = where + "needs a time \"t\" in seconds, 0 or more";
            return false;
        }
        InputEvent ev{};
        ev.t = e["t"].get<double>();
        // The kind is chosen by the first key found in the order of this chain. An event with both
        // "touch" and "key" is read as a touch and its "key" is ignored.
        if (e.contains("touch")) {
            const std::string phase = e["touch"].is_string() ? e["touch"].get<std::string>() : "";
            // Press serves as the mark for an unknown phase, because no touch phase maps to it;
            // the check below turns it into an error.
            ev.kind = phase == "down"     ? InputEvent::TouchDown
                      : phase == "move"   ? InputEvent::TouchMove
                      : phase == "up"     ? InputEvent::TouchUp
                      : phase == "cancel" ? InputEvent::TouchCancel
                                          : InputEvent::Press;
            if (ev.kind == InputEvent::Press) {
                error = where + "\"touch\" must be \"down\", \"move\", \"up\" or \"cancel\"";
                return false;
            }
            // A cancel carries no position, so x and y are neither required nor read for it.
            if (ev.kind != InputEvent::TouchCancel &&
                (!e.contains("x") || !e.contains("y") || !e["x"].is_number() || !e["y"].is_number())) {
                error = where + "a touch needs pixel positions \"x\" and \"y\"";
                return false;
            }
            long long finger = 0;
            // Without "finger" the event is for finger 0. The integer test comes first, so 1.0 is
            // refused although its value is whole.
            if (e.contains("finger") && (!e["finger"].is_number_integer() ||
                                         !jsonToWhole(e["finger"], 0, INT32_MAX, finger))) {
                error = where + "\"finger\" must be a whole number 0 or more";
                return false;
            }
            ev.finger = static_cast<int>(finger);
            if (ev.kind != InputEvent::TouchCancel &&
                (!jsonToFloat(e["x"], ev.position.x) || !jsonToFloat(e["y"], ev.position.y))) {
                error = where + "\"x\" and \"y\" must be numbers of the float range";
                return false;
            }
        } else if (e.contains("key")) {
            const std::string phase = e["key"].is_string() ? e["key"].get<std::string>() : "";
            if (phase != "down" && phase != "up") {
                error = where + "\"key\" must be \"down\" or \"up\"";
                return false;
            }
            ev.kind = phase == "down" ? InputEvent::KeyDown : InputEvent::KeyUp;
            const std::string name = e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>() : "";
            // Keys are stored in scripts by name, not by number, so a recording does not depend on
            // the enum's values. A missing or non-string name becomes "" and goes through the same
            // lookup.
            const Key k = keyFromName(name);
            if (k == Key::Unknown) {
                error = where + "unknown key name \"" + name + "\"";
                return false;
            }
            ev.key = static_cast<int>(k);
        } else if (e.contains("press")) {
            if (!e["press"].is_string() || e["press"].get<std::string>().empty()) {
                error = where + "\"press\" needs the path of a user-interface object";
                return false;
            }
            ev.kind = InputEvent::Press;
            ev.path = e["press"].get<std::string>();
        } else if (e.contains("mouse")) {
            const std::string phase = e["mouse"].is_string() ? e["mouse"].get<std::string>() : "";
            if (phase == "move" || phase == "motion") {
                if (!e.contains("x") || !e.contains("y") || !e["x"].is_number() || !e["y"].is_number()) {
                    error = where + "a mouse " + phase + " needs pixels \"x\" and \"y\"";
                    return false;
                }
                // Both phases share the position field: a move gives where the pointer is, while a
                // motion gives how far it went.
                ev.kind = phase == "move" ? InputEvent::MouseMove : InputEvent::MouseMotion;
                if (!jsonToFloat(e["x"], ev.position.x) || !jsonToFloat(e["y"], ev.position.y)) {
                    error = where + "\"x\" and \"y\" must be numbers of the float range";
                    return false;
                }
            } else if (phase == "down" || phase == "up") {
                ev.kind = phase == "down" ? InputEvent::MouseDown : InputEvent::MouseUp;
                long long button = 0;
                if (e.contains("button") &&
                    (!e["button"].is_number_integer() || !jsonToWhole(e["button"], 0, 2, button))) {
                    error = where + "\"button\" must be 0 (left), 1 (right) or 2 (middle)";
                    return false;
                }
                // The button travels in finger, where delivery and writing look for it; without
                // "button" it is 0, the left one.
                ev.finger = static_cast<int>(button);
            } else {
                error = where + "\"mouse\" must be \"down\", \"up\", \"move\" or \"motion\"";
                return false;
            }
        } else if (e.contains("axis")) {
            if (!e["axis"].is_string() || e["axis"].get<std::string>().empty() || !e.contains("value") ||
                !e["value"].is_number() || std::abs(e["value"].get<double>()) > 1) {
                error = where + "an axis needs its name and a \"value\" from -1 to 1";
                return false;
            }
            ev.kind = InputEvent::Axis;
            ev.path = e["axis"].get<std::string>();
            ev.value = e["value"].get<float>();
        } else if (e.contains("device")) {
            const std::string d = e["device"].is_string() ? e["device"].get<std::string>() : "";
            if (d != "touch" && d != "keyboard" && d != "controller") {
                error = where + "\"device\" must be \"touch\", \"keyboard\" or \"controller\"";
                return false;
            }
            ev.kind = InputEvent::DeviceUsed;
            // The device's enum value is kept as an int in finger and cast back on delivery.
            ev.finger = static_cast<int>(d == "touch"      ? Input::Device::Touch
                                         : d == "keyboard" ? Input::Device::KeyboardMouse
                                                           : Input::Device::Controller);
        } else if (e.contains("cursor")) {
            const std::string c = e["cursor"].is_string() ? e["cursor"].get<std::string>() : "";
            if (c != "captured" && c != "free") {
                error = where + "\"cursor\" must be \"captured\" or \"free\"";
                return false;
            }
            ev.kind = InputEvent::Cursor;
            ev.finger = c == "captured";
        } else {
            error = where + "needs \"touch\", \"key\", \"press\", \"mouse\", \"axis\", \"device\" or \"cursor\"";
            return false;
        }
        events_.push_back(ev);
    }
    if (doc.is_object() && doc.contains("prefs")) {
        const json& p = doc["prefs"];
        if (!p.is_object()) {
            error = label + ": \"prefs\" must map keys to whole numbers";
            return false;
        }
        // Values gather in a local map, so prefs_ is set only once every entry has passed. An
        // empty "prefs" object still sets it, which keeps an empty store distinct from none given.
        std::map<std::string, std::int32_t> values;
        for (auto it = p.begin(); it != p.end(); ++it) {
            if (!it->is_number_integer() || it->get<std::int64_t>() < INT32_MIN || it->get<std::int64_t>() > INT32_MAX) {
                error = label + ": prefs: \"" + it.key() + "\" must be a 32-bit whole number";
                return false;
            }
            values[it.key()] = static_cast<std::int32_t>(it->get<std::int64_t>());
        }
        prefs_ = std::move(values);
    }
    if (doc.is_object() && doc.contains("run")) {
        const json& r = doc["run"];
        const std::string where = label + ": run: ";
        if (!r.is_object()) {
            error = where + "must be an object";
            return false;
        }
        if (r.contains("seed")) {
            // The parser stores a non-negative integer as unsigned and a negative one as signed,
            // so this single test refuses -1 and 2.5 and still admits the full 64-bit range.
            if (!r["seed"].is_number_unsigned()) {
                error = where + "\"seed\" must be a whole number 0 or more";
                return false;
            }
            run_.seed = r["seed"].get<std::uint64_t>();
        }
        if (r.contains("fps")) {
            if (!r["fps"].is_number_integer() || r["fps"].get<std::int64_t>() < 1 || r["fps"].get<std::int64_t>() > 1000) {
                error = where + "\"fps\" must be a whole number from 1 to 1000";
                return false;
            }
            run_.fps = static_cast<int>(r["fps"].get<std::int64_t>());
        }
        if (r.contains("profile")) {
            if (!r["profile"].is_string() || r["profile"].get<std::string>().empty()) {
                error = where + "\"profile\" must be a profile's name";
                return false;
            }
            run_.profile = r["profile"].get<std::string>();
        }
        // One side alone is an error: if either key is present, both must pass. The writer
        // likewise puts out both or neither.
        if (r.contains("width") || r.contains("height")) {
            auto side = [&](const char* k, int& out) {
                if (!r.contains(k) || !r[k].is_number_integer() || r[k].get<std::int64_t>() < 16 ||
                    r[k].get<std::int64_t>() > 8192)
                    return false;
                out = static_cast<int>(r[k].get<std::int64_t>());
                return true;
            };
            if (!side("width", run_.width) || !side("height", run_.height)) {
                error = where + "\"width\" and \"height\" must both be whole numbers from 16 to 8192";
                return false;
            }
        }
        if (r.contains("seconds")) {
            if (!r["seconds"].is_number() || !(r["seconds"].get<double>() >= 0) ||
                !std::isfinite(r["seconds"].get<double>())) {
                error = where + "\"seconds\" must be a time in seconds, 0 or more";
                return false;
            }
            run_.seconds = r["seconds"].get<double>();
        }
    }
    // Delivery stops at the first event that is not yet due, so the list must be in time order.
    // Stability keeps events of equal time in file order: times 2, 0.5, 2 become 0.5 and then the
    // two at 2 as written, so a down and an up in the same frame do not swap.
    std::stable_sort(events_.begin(), events_.end(), [](auto& a, auto& b) { return a.t < b.t; });
    return true;
}

// Meant to be called once a frame, since a press is held from one call to the next. All events
// that have come due are fed in a single call, so a long frame catches up at once and drops
// nothing.
void InputScript::deliver(Runtime& runtime) {
    // Releases from the previous call go first, before new events, so a finger pressed then is up
    // again before a new press uses it. The release has the same position as the touch.
    for (auto& [finger, pos] : pendingUps_) Input::Driver::touchUp(finger, pos);
    pendingUps_.clear();
    constexpr int kPressFinger = 10;  // out of the way of scripted fingers
    // The small margin absorbs rounding in the clock. Adding 0.1 eight times in doubles gives
    // 0.7999999999999999, and without the margin an event at 0.8 would slip to the next frame.
    const double now = Time::unscaledTime() + 1e-9;
    while (next_ < events_.size() && events_[next_].t <= now) {
        // The index moves on before the event is handled, so a press that cannot be carried out is
        // skipped and not tried again.
        const InputEvent& e = events_[next_++];
        switch (e.kind) {
            case InputEvent::TouchDown: Input::Driver::touchDown(e.finger, e.position); break;
            case InputEvent::TouchMove: Input::Driver::touchMove(e.finger, e.position); break;
            case InputEvent::TouchUp: Input::Driver::touchUp(e.finger, e.position); break;
            case InputEvent::KeyDown: Input::Driver::key(static_cast<Key>(e.key), true); break;
            case InputEvent::KeyUp: Input::Driver::key(static_cast<Key>(e.key), false); break;
            case InputEvent::TouchCancel: Input::Driver::touchCancel(e.finger); break;
            case InputEvent::MouseDown: Input::Driver::mouseButton(e.finger, true); break;
            case InputEvent::MouseUp: Input::Driver::mouseButton(e.finger, false); break;
            case InputEvent::MouseMove: Input::Driver::mouseMove(e.position); break;
            case InputEvent::MouseMotion: Input::Driver::mouseMotion(e.position); break;
            case InputEvent::Axis: Input::Driver::setControllerAxis(e.path, e.value); break;
            case InputEvent::DeviceUsed: Input::Driver::noteDevice(static_cast<Input::Device>(e.finger)); break;
            case InputEvent::Cursor: Input::Driver::setCursorCaptured(e.finger != 0); break;
            case InputEvent::Press: {
                // The path is looked up when the press is due, not when the script is read, so it
                // can name an object created during the run. If the object is missing or cannot be
                // located, a warning is logged and the script carries on.
                GameObject* o = runtime.world().findPath(e.path);
                Vec2 centre;
                if (!o) {
                    Log::warning("press: no object at path \"", e.path, "\"");
                } else if (!runtime.locatePress(*o, centre)) {
                    Log::warning("press: \"", e.path, "\" is not a user-interface object on screen");
                } else {
                    Input::Driver::touchDown(kPressFinger, centre);
                    // Only the touch-down happens now. Queueing the release gives the game a frame
                    // in which the finger is down, as with a real tap.
                    pendingUps_.emplace_back(kPressFinger, centre);
                }
                break;
            }
        }
    }
}

}  // namespace engine

namespace engine {

// Builds the outer object by hand and leaves the values to the JSON library. Events are written in
// the order given; parsing sorts them, so this function does not have to.
std::string InputScript::write(const std::vector<InputEvent>& events,
                               const std::map<std::string, std::int32_t>& prefs,
                               const RunSettings& run) {
    using nlohmann::json;
    // One event a line: a recording stays readable and diffs well.
    auto line = [](const InputEvent& e) {
        json j;
        j["t"] = e.t;
        // Added just for the kinds that have a position: touches other than a cancel, and mouse
        // moves and motions.
        auto at = [&] {
            j["x"] = e.position.x;
            j["y"] = e.position.y;
        };
        switch (e.kind) {
            case InputEvent::TouchDown: j["touch"] = "down"; j["finger"] = e.finger; at(); break;
            case InputEvent::TouchMove: j["touch"] = "move"; j["finger"] = e.finger; at(); break;
            case InputEvent::TouchUp: j["touch"] = "up"; j["finger"] = e.finger; at(); break;
            case InputEvent::TouchCancel: j["touch"] = "cancel"; j["finger"] = e.finger; break;
            case InputEvent::KeyDown: j["key"] = "down"; j["name"] = keyName(static_cast<Key>(e.key)); break;
            case InputEvent::KeyUp: j["key"] = "up"; j["name"] = keyName(static_cast<Key>(e.key)); break;
            case InputEvent::Press: j["press"] = e.path; break;
            case InputEvent::MouseDown: j["mouse"] = "down"; j["button"] = e.finger; break;
            case InputEvent::MouseUp: j["mouse"] = "up"; j["button"] = e.finger; break;
            case InputEvent::MouseMove: j["mouse"] = "move"; at(); break;
            case InputEvent::MouseMotion: j["mouse"] = "motion"; at(); break;
            case InputEvent::Axis: j["axis"] = e.path; j["value"] = e.value; break;
            case InputEvent::DeviceUsed:
                // Anything other than the first two values is written as "controller".
                j["device"] = e.finger == static_cast<int>(Input::Device::Touch)           ? "touch"
                              : e.finger == static_cast<int>(Input::Device::KeyboardMouse) ? "keyboard"
                                                                                            : "controller";
                break;
            case InputEvent::Cursor: j["cursor"] = e.finger ? "captured" : "free"; break;
        }
        return j.dump();
    };
    // Keys may hold any bytes but JSON holds only UTF-8: such a key is written with its bad
    // bytes replaced (and said so) rather than losing the whole recording.
    const std::string store = json(prefs).dump(-1, ' ', false, json::error_handler_t::replace);
    for (const auto& [key, value] : prefs)
        if (json(key).dump(-1, ' ', false, json::error_handler_t::replace) !=
            json(key).dump(-1, ' ', false, json::error_handler_t::ignore))
            Log::warning("recording: preference key \"", json(key).dump(-1, ' ', true, json::error_handler_t::replace),
                         "\" is not UTF-8; it is written with its bad bytes replaced");
    json settings = json::object();
    if (run.seed) settings["seed"] = *run.seed;
    if (run.fps) settings["fps"] = *run.fps;
    if (!run.profile.empty()) settings["profile"] = run.profile;
    // A width of 0 stands for the default size and is left out; written as 0 it would be refused
    // on reading, where each side must be at least 16.
    if (run.width > 0) {
        settings["width"] = run.width;
        settings["height"] = run.height;
    }
    if (run.seconds) settings["seconds"] = *run.seconds;
    std::string out = "{\"prefs\": " + store + ",\n";
    // The "run" key is left out entirely when nothing is set.
    if (!settings.empty()) out += " \"run\": " + settings.dump(-1, ' ', false, json::error_handler_t::replace) + ",\n";
    out += " \"events\": [";
    // The comma goes before each event but the first, so none trails at the end. With no events
    // the result is still a valid empty list.
    for (size_t i = 0; i < events.size(); ++i) out += (i ? ",\n  " : "\n  ") + line(events[i]);
    out += "\n]}\n";
    return out;
}

}  // namespace engine
