#pragma once
// Animation clips: keyframed tracks and timed events, read from assets/anims/NAME.json:
//
// { "name": "openDoor", "length": 1.5, "wrap": "once",
//   "tracks": [
//     { "path": "", "property": "localRotation",
//       "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1.5, "value": [0, 90, 0] } ] },
//     { "path": "Glow", "property": "active", "keys": [ { "time": 0, "value": false } ] },
//     { "path": "Panel", "property": "Image.color",
//       "keys": [ { "time": 0, "value": [1, 1, 1, 0] } ] } ],
//   "events": [ { "time": 0.4, "call": "FootSteps.step" },
//               { "time": 1.0, "call": "Panel.setLevel", "arg": 2 } ] }
//
// Players play clips by "name" (the file name without ".json" when absent). Every key and
// event time lies within 0 and "length" (seconds, above 0); keys are in time order.
// "wrap" is once (default), loop, pingpong or clampForever. A track drives one property of the
// animated object or of an object below it ("path" as in GameObject::findChild, "" for the
// object itself): localPosition and localScale ([x, y, z]), localRotation (Euler degrees,
// interpolated as rotations along the shorter way, so keep neighbouring keys less than 180°
// apart), active (true/false, held until the next key), or any numeric component field
// "Component.field" through the registry (as many numbers as the field holds; flags and whole
// numbers are held until the next key, the rest interpolate linearly). Transform tracks set the
// whole local vector, so the animated object's rest placement is the clip's; give it a parent
// to place it in the scene. Before the first key and after the last a track holds the end value.
// Events call a named operation on the first component of that class found on the animated
// object or, failing that, on its active children.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/scene/Registry.h"

namespace engine {

enum class WrapMode { Once, Loop, PingPong, ClampForever };

struct AnimationTrack {
    enum class Kind { LocalPosition, LocalRotation, LocalScale, Active, Field };
    Kind kind = Kind::LocalPosition;
    std::string path;
    std::string component;             // field tracks: class name
    const FieldInfo* field = nullptr;  // field tracks: the registry entry that writes the value
    std::string label;                 // for messages: "Panel: Image.color"
    int width = 3;                     // values per key
    bool stepped = false;              // hold each key until the next one
    std::vector<float> times;          // ascending
    std::vector<float> values;         // width values per key
    std::vector<Quat> rotations;       // rotation tracks, one per key

    // The value at clip time t: `width` floats into out.
    void sample(float t, float* out) const;
    Quat sampleRotation(float t) const;
};

struct AnimationEvent {
    float time = 0;
    std::string component;
    std::string op;
    OpArg arg;
};

class AnimationClip {
  public:
    std::string name;
    std::string assetName;  // "anims/openDoor.json", or the label it was parsed under
    float length = 1;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // in file order

    // Cached by file; null when the file is missing or broken, with the reason in *error
    // ("anims/x.json: track 2 (Panel: Image.color): key 1: expected 4 numbers").
    static std::shared_ptr<const AnimationClip> load(const std::string& assetName,
                                                     std::string* error = nullptr);
    // Reads a clip from JSON text; `label` names it in messages and stands for its file.
    static std::shared_ptr<const AnimationClip> parse(const std::string& text,
                                                      const std::string& label, std::string& error);
    static void clearCache();

    static const char* wrapModeName(WrapMode mode);
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

// Scene files name clips by asset path: "anims/openDoor.json", or null.
template <>
struct FieldTraits<AnimationClipRef> {
    static const char* name() { return "animation clip"; }
    static void read(const nlohmann::json& j, AnimationClipRef& v, LoadContext&);
    static std::string write(const AnimationClipRef& v) { return v ? v->assetName : "none"; }
};

}  // namespace engine
