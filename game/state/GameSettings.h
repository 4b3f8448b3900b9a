#pragma once
// The player's settings, each a signed integer under a key of its own in the preference store,
// read at each use. A missing key gives the default; a stored value outside the setting's
// range is used clamped into it, with one warning per key and run; a stored key binding that
// names no key gives the default binding, also with one warning.
#include <cstdint>

#include "engine/input/Input.h"

namespace game {

struct Setting {
    const char* key;
    std::int32_t min, max, defaultValue;
};

namespace settings {
// Brightness: -100..100, 0 as the renderer draws (see engine::RenderSettings::setBrightness).
inline constexpr Setting brightness{"brightness", -100, 100, 0};
// Volumes in percent.
inline constexpr Setting masterVolume{"masterVolume", 0, 100, 100};
inline constexpr Setting musicVolume{"musicVolume", 0, 100, 100};
inline constexpr Setting effectsVolume{"effectsVolume", 0, 100, 100};
inline constexpr Setting captions{"captionsOn", 0, 1, 0};
inline constexpr Setting captionSize{"captionSize", 0, 2, 1};  // small, medium, large
inline constexpr Setting invertLook{"invertLook", 0, 1, 0};
// Look speed with touch, as the options slider sets it ("SensSlideData", 0 = not saved).
inline constexpr Setting touchSensitivity{"SensSlideData", 10, 600, 150};
// Mouse and right-stick look in percent of their base speed.
inline constexpr Setting mouseSensitivity{"mouseSensitivity", 10, 300, 100};
inline constexpr Setting stickSensitivity{"stickSensitivity", 10, 300, 100};
inline constexpr Setting fieldOfView{"fieldOfView", 50, 90, 60};  // degrees, vertical

// Key bindings: engine::Key numbers.
inline constexpr std::int32_t kLastKey = static_cast<std::int32_t>(engine::Key::Count) - 1;
inline constexpr Setting keyForward{"keyForward", 1, kLastKey, static_cast<int>(engine::Key::W)};
inline constexpr Setting keyBack{"keyBack", 1, kLastKey, static_cast<int>(engine::Key::S)};
inline constexpr Setting keyLeft{"keyLeft", 1, kLastKey, static_cast<int>(engine::Key::A)};
inline constexpr Setting keyRight{"keyRight", 1, kLastKey, static_cast<int>(engine::Key::D)};
inline constexpr Setting keyInteract{"keyInteract", 1, kLastKey, static_cast<int>(engine::Key::E)};
inline constexpr Setting keyRun{"keyRun", 1, kLastKey, static_cast<int>(engine::Key::LeftShift)};

std::int32_t read(const Setting& s);
// Stores the value clamped into the range.
void write(const Setting& s, std::int32_t value);
// A binding's key (the default binding for a stored number that names no key).
engine::Key readKey(const Setting& s);
void writeKey(const Setting& s, engine::Key key);
// The share 0..1 of a percent setting.
inline float fraction(const Setting& s) {
    return static_cast<float>(read(s)) / 100.0f;
}

// Makes the engine's input read the movement, run and interact keys from the bindings above.
void useKeyBindings();
}  // namespace settings

}  // namespace game
