/*
 * Turns the JSON text of a clip into a checked AnimationClip and works out track values at a given
 * time. A scene field goes through load, which looks in a cache first, then parse and readClip,
 * which hand each track and event to its own reader. Bad input throws ClipError; each level puts
 * its place in front of the message, and parse turns the result into an error string and a null
 * clip. Component, field and operation names are looked up in the registry during reading, so
 * classes must be registered before a clip naming them is parsed. Sampling relies on the readers'
 * checks: at least one key, times in order, width values per key.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Json.h"

namespace engine {
namespace {

using nlohmann::json;

// A type of its own, so that the handlers in readClip add the track or event number only to
// messages raised by fail. A json::exception passes them by and is caught in parse.
struct ClipError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Being noreturn matters to the callers: they use a pointer or value right after the check that
// calls this, with no else branch.
[[noreturn]] void fail(const std::string& message) {
    throw ClipError(message);
}

// A misspelt key stops the load instead of being silently ignored. j must already be known to be
// an object, since it.key() throws for other kinds.
void allowKeys(const json& j, std::initializer_list<const char*> keys, const std::string& where) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
            fail(where + "unknown key \"" + it.key() + "\"");
}

// Both ends are allowed, so a key may sit exactly at 0 or at length. The caller needs the clip's
// length first, which is why readClip reads it before tracks and events.
float readTime(const json& j, const char* key, float length, const std::string& where) {
    float t = 0;
    if (!j.contains(key) || !jsonToFloat(j[key], t))
        fail(where + "\"" + key + "\" must be a number");
    if (t < 0 || t > length)
        fail(where + "time " + detail::floatText(t) + " is outside the clip (0 to " +
             detail::floatText(length) + ")");
    return t;
}

// Writes exactly width floats, so out must have room for them. Flags are taken only at width 1,
// where true becomes 1 and false 0; [true, 0, 0] is refused.
void readValue(const json& v, int width, float* out, const std::string& where) {
    if (width == 1) {
        // 0.5 and [0.5] read the same. An empty list is not unwrapped and fails the number check
        // below.
        const json& one = v.is_array() && v.size() == 1 ? v[0] : v;
        if (one.is_boolean()) {
            out[0] = one.get<bool>() ? 1.0f : 0.0f;
            return;
        }
        if (!one.is_number())
            fail(where + "expected a number or a flag, got " + detail::jsonKind(v));
        if (!jsonToFloat(one, out[0]))
            fail(where + one.dump() + " is beyond the range of a number");
        return;
    }
    if (!v.is_array() || v.size() != static_cast<size_t>(width))
        fail(where + "expected " + std::to_string(width) + " numbers, got " +
             (v.is_array() ? std::to_string(v.size()) : detail::jsonKind(v)));
    for (int i = 0; i < width; ++i) {
        if (!v[i].is_number()) fail(where + "expected " + std::to_string(width) + " numbers");
        if (!jsonToFloat(v[i], out[i]))
            fail(where + v[i].dump() + " is beyond the range of a number");
    }
}

// Settles kind, width and stepped, which decide how the keys are read and sampled. The three
// transform properties keep the track's defaults: three values per key, interpolated.
void readProperty(AnimationTrack& t, const std::string& property) {
    using K = AnimationTrack::Kind;
    if (property == "localPosition") {
        t.kind = K::LocalPosition;
    } else if (property == "localRotation") {
        t.kind = K::LocalRotation;
    } else if (property == "localScale") {
        t.kind = K::LocalScale;
    } else if (property == "active") {
        t.kind = K::Active;
        t.width = 1;
        t.stepped = true;
    } else if (const size_t dot = property.find('.'); dot != std::string::npos) {
        t.kind = K::Field;
        // Splits at the first dot: "Image.color" gives class "Image" and field "color". Later dots
        // stay in the field name.
        t.component = property.substr(0, dot);
        const std::string name = property.substr(dot + 1);
        const ClassInfo* info = Registry::instance().find(t.component);
        if (!info) fail("unknown component class \"" + t.component + "\"");
        t.field = info->field(name);
        // The track keeps this raw pointer for as long as the clip lives, possibly in the cache,
        // so the registry entry must stay in place.
        if (!t.field) fail(t.component + " has no field \"" + name + "\"");
        if (t.field->animateCount <= 0 || !t.field->animate)
            fail(property + " (" + t.field->typeName +
                 ") cannot be animated; numbers, flags, whole numbers and vectors can");
        t.width = t.field->animateCount;
        // Flags and whole numbers have no values in between, so they are held. The choice goes by
        // type name: another type that must not blend has to be added here.
        t.stepped = t.field->typeName == FieldTraits<bool>::name() ||
                    t.field->typeName == FieldTraits<int>::name();
    } else {
        fail("unknown property \"" + property +
             "\" (expected localPosition, localRotation, localScale, active or Component.field)");
    }
}

AnimationTrack readTrack(const json& j, float length) {
    if (!j.is_object()) fail("expected {\"path\", \"property\", \"keys\"}");
    allowKeys(j, {"path", "property", "keys"}, "");
    AnimationTrack t;
    if (j.contains("path")) {
        if (!j["path"].is_string()) fail("\"path\" must be text");
        t.path = j["path"].get<std::string>();
    }
    if (!j.contains("property") || !j["property"].is_string()) fail("\"property\" must be text");
    // Must come before the keys: the width and kind found here tell readValue how many numbers
    // each key needs.
    readProperty(t, j["property"].get<std::string>());
    const json* keys = j.contains("keys") ? &j["keys"] : nullptr;
    if (!keys || !keys->is_array() || keys->empty())
        fail("\"keys\" must be a list of at least one key");
    // Room for one key's values. No track may be wider than 4; a field type with a larger
    // animateCount needs a larger buffer here.
    float v[4];
    for (size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        const std::string where = "key " + std::to_string(i) + ": ";
        if (!k.is_object() || !k.contains("value")) fail(where + "expected {\"time\", \"value\"}");
        allowKeys(k, {"time", "value"}, where);
        const float time = readTime(k, "time", length, where);
        // Equal times are allowed and make a jump: with keys 1 and 3 both at 0.5, the value runs
        // towards 1 before 0.5 and is 3 from 0.5 on.
        if (!t.times.empty() && time < t.times.back()) fail(where + "keys must be in time order");
        readValue(k["value"], t.width, v, where);
        t.times.push_back(time);
        if (t.kind == AnimationTrack::Kind::LocalRotation) {
            // q and -q are the same rotation, so the flip changes only the way between keys.
            // Comparing with the stored key, which may itself have been flipped, keeps the whole
            // chain consistent.
            Quat q = quatFromEuler(Vec3(v[0], v[1], v[2]));
            // Same hemisphere as the previous key, so that each step takes the shorter way.
            if (!t.rotations.empty() && glm::dot(t.rotations.back(), q) < 0) q = -q;
            t.rotations.push_back(q);
        }
        // Rotation tracks keep their Euler angles here too, next to the quaternions that
        // sampleRotation uses.
        t.values.insert(t.values.end(), v, v + t.width);
    }
    return t;
}

// Looks up the class and operation only to check them, so a wrong name fails at load; the event
// itself keeps just the names.
AnimationEvent readEvent(const json& j, float length) {
    if (!j.is_object()) fail("expected {\"time\", \"call\": \"Component.operation\"}");
    allowKeys(j, {"time", "call", "arg"}, "");
    AnimationEvent e;
    e.time = readTime(j, "time", length, "");
    if (!j.contains("call") || !j["call"].is_string())
        fail("\"call\" must be \"Component.operation\"");
    const std::string call = j["call"].get<std::string>();
    const size_t dot = call.find('.');
    // Both halves must be non-empty: "step", ".step" and "FootSteps." are all refused.
    if (dot == std::string::npos || dot == 0 || dot + 1 == call.size())
        fail("\"call\" must be \"Component.operation\", got \"" + call + "\"");
    e.component = call.substr(0, dot);
    e.op = call.substr(dot + 1);
    const ClassInfo* info = Registry::instance().find(e.component);
    if (!info) fail("unknown component class \"" + e.component + "\"");
    const OpInfo* op = info->op(e.op);
    if (!op) fail(e.component + " has no operation \"" + e.op + "\"");
    // A missing "arg" is accepted even when the operation takes one; e.arg then keeps its default.
    if (j.contains("arg")) {
        const json& a = j["arg"];
        // The operation decides which kind is allowed, not the JSON: 1 is a number, 2 a whole
        // number, 3 a flag, 4 text. Nothing is converted between kinds, so 2.0 is refused where a
        // whole number is due.
        switch (op->argIndex) {
            case 1:
                if (!a.is_number()) fail("\"arg\" must be a number");
                e.arg = detail::readFloat(a);
                break;
            case 2:
                if (!a.is_number_integer()) fail("\"arg\" must be a whole number");
                e.arg = detail::readWhole<int>(a);
                break;
            case 3:
                if (!a.is_boolean()) fail("\"arg\" must be true or false");
                e.arg = a.get<bool>();
                break;
            case 4:
                if (!a.is_string()) fail("\"arg\" must be text");
                e.arg = a.get<std::string>();
                break;
            default:
                fail(call + " takes no argument");
        }
    }
    return e;
}

std::shared_ptr<AnimationClip> readClip(const json& j, const std::string& label) {
    if (!j.is_object()) fail("expected an object with \"length\" and \"tracks\"");
    allowKeys(j, {"name", "length", "wrap", "tracks", "events"}, "");
    auto clip = std::make_shared<AnimationClip>();
    clip->assetName = label;
    if (j.contains("name")) {
        if (!j["name"].is_string() || j["name"].get<std::string>().empty())
            fail("\"name\" must be text");
        clip->name = j["name"].get<std::string>();
    } else {
        // "anims/openDoor.json" gives "openDoor".
        clip->name = std::filesystem::path(label).stem().string();
    }
    float length = 0;
    // Zero is refused as well as negative lengths, because AnimationState::normalizedTime divides
    // by the length.
    if (!j.contains("length") || !jsonToFloat(j["length"], length) || !(length > 0))
        fail("\"length\" must be a number of seconds above 0");
    clip->length = length;
    if (j.contains("wrap")) {
        const json& w = j["wrap"];
        // Anything but text becomes "", which matches no mode and so ends in the same message as
        // an unknown word.
        const std::string mode = w.is_string() ? w.get<std::string>() : "";
        // Spellings come from wrapModeName alone. A new mode must be added both to this list and
        // to that switch, or clips cannot name it.
        static constexpr WrapMode kModes[] = {WrapMode::Once, WrapMode::Loop, WrapMode::PingPong,
                                              WrapMode::ClampForever};
        const auto it = std::find_if(std::begin(kModes), std::end(kModes), [&](WrapMode m) {
            return mode == AnimationClip::wrapModeName(m);
        });
        if (it == std::end(kModes)) fail("\"wrap\" must be once, loop, pingpong or clampForever");
        clip->wrapMode = *it;
    }
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) fail("\"tracks\" must be a list");
        const json& tracks = j["tracks"];
        for (size_t i = 0; i < tracks.size(); ++i) {
            const json& tj = tracks[i];
            // "Panel: Image.color", or just the property for the animated object itself.
            std::string desc;
            // Built before the track is read, so that a failing track can be named. Nothing in tj
            // has been checked yet, hence the type tests.
            if (tj.is_object() && tj.contains("property") && tj["property"].is_string()) {
                desc = tj["property"].get<std::string>();
                if (tj.contains("path") && tj["path"].is_string() &&
                    !tj["path"].get<std::string>().empty())
                    desc = tj["path"].get<std::string>() + ": " + desc;
            }
            const std::string where =
                "track " + std::to_string(i) + (desc.empty() ? "" : " (" + desc + ")");
            try {
                clip->tracks.push_back(readTrack(tj, clip->length));
            } catch (const ClipError& e) {
                fail(where + ": " + e.what());
            }
            clip->tracks.back().label = desc;
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) fail("\"events\" must be a list");
        const json& events = j["events"];
        for (size_t i = 0; i < events.size(); ++i) {
            try {
                // Unlike keys, events need not be in time order; they are kept as listed.
                clip->events.push_back(readEvent(events[i], clip->length));
            } catch (const ClipError& e) {
                fail("event " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    return clip;
}

// Keyed by resolved path. There is no lock, so load and clearCache must not run on several threads
// at once.
std::unordered_map<std::string, AnimationClipRef>& cache() {
    static std::unordered_map<std::string, AnimationClipRef> c;
    return c;
}

// Index of the first key after t.
size_t keyAfter(const std::vector<float>& times, float t) {
    // Strictly after: for times 0, 0.5, 1 a t of 0.5 gives 2, a t of 1 gives 3 (the size, no key
    // left) and a negative t gives 0.
    return static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
}

}  // namespace

void AnimationTrack::sample(float t, float* out) const {
    const size_t hi = keyAfter(times, t);
    const size_t w = static_cast<size_t>(width);
    // Before the first key the first one is held; past the last key, or on a stepped track, the
    // latest key reached. The upper-end test also keeps times[hi] below within the list.
    if (hi == 0 || hi == times.size() || stepped) {
        const size_t k = hi == 0 ? 0 : hi - 1;
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(k * w), w, out);
        return;
    }
    const size_t lo = hi - 1;
    // Never divides by zero, even with keys at equal times, because hi is strictly after t and lo
    // is not. Keys 10 at 0 and 20 at 1 give f = 0.25 and 12.5 at t = 0.25.
    const float f = (t - times[lo]) / (times[hi] - times[lo]);  // times[hi] > t >= times[lo]
    for (size_t i = 0; i < w; ++i)
        out[i] = values[lo * w + i] + (values[hi * w + i] - values[lo * w + i]) * f;
}

// Only for rotation tracks: on other kinds rotations is empty, and front() or back() would have
// nothing to return.
Quat AnimationTrack::sampleRotation(float t) const {
    const size_t hi = keyAfter(times, t);
    if (hi == 0) return rotations.front();
    if (hi == times.size()) return rotations.back();
    const size_t lo = hi - 1;
    return slerp(rotations[lo], rotations[hi], (t - times[lo]) / (times[hi] - times[lo]));
}

const char* AnimationClip::wrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Once:
            return "once";
        case WrapMode::Loop:
            return "loop";
        case WrapMode::PingPong:
            return "pingpong";
        case WrapMode::ClampForever:
            return "clampForever";
    }
    return "once";
}

// Leaves the cache alone, and error is written only on failure.
std::shared_ptr<const AnimationClip> AnimationClip::parse(const std::string& text,
                                                          const std::string& label,
                                                          std::string& error) {
    std::string why;
    const auto j = parseJson(text, why);
    if (!j) {
        error = label + ": not valid JSON (" + why + ")";
        return nullptr;
    }
    try {
        return readClip(*j, label);
    } catch (const ClipError& e) {
        error = label + ": " + e.what();
        return nullptr;
    } catch (const json::exception& e) {
        error = label + ": " + e.what();
        return nullptr;
    }
}

// Failures are not cached, so the next call tries the file again. Names that resolve to the same
// path share one clip, which keeps the assetName it was first loaded under.
std::shared_ptr<const AnimationClip> AnimationClip::load(const std::string& assetName,
                                                         std::string* error) {
    std::string why;
    AnimationClipRef clip;
    const std::string path = Assets::resolve(assetName);
    if (path.empty()) {
        why = "missing animation clip \"" + assetName + "\"";
    } else if (auto it = cache().find(path); it != cache().end()) {
        clip = it->second;
    } else if (auto text = Assets::readFile(path, &why); !text) {
        // The read error gets the asset name in front here; parse already starts its messages with
        // the label.
        why = assetName + ": " + why;
    } else if ((clip = parse(*text, assetName, why))) {
        cache()[path] = clip;
    }
    if (!clip && error) *error = why;
    return clip;
}

// Drops only the cache's own references: holders keep their clips, and the next load of the same
// file makes a new object with another address.
void AnimationClip::clearCache() {
    cache().clear();
}

void FieldTraits<AnimationClipRef>::read(const nlohmann::json& j, AnimationClipRef& v,
                                         LoadContext&) {
    // Null is a valid value meaning no clip, unlike a path that fails to load, which is reported.
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string())
        LoadContext::fail("expected an animation clip path, got " + detail::jsonKind(j));
    std::string error;
    v = AnimationClip::load(j.get<std::string>(), &error);
    if (!v) LoadContext::fail(error);
}

}  // namespace engine
