/*
 * Turns raw integers from the preference store into usable settings and key bindings. Both readers
 * treat a missing key as the default without a warning, and repair a bad number only in the value
 * they return, so the store keeps it until the next write. Numeric settings are pulled to the
 * nearest limit, bindings fall back to their default key.
 */
#include "game/state/GameSettings.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace game::settings {
namespace {
// Settings are read every frame: a bad stored value is reported once per key and store.
void warnOnce(const Setting& s, std::int32_t stored, const std::string& usedInstead) {
    static engine::WarnOnce warned;
    // The store is recognised by its address. When another one is in use, the keys already
    // reported are forgotten, so that each can be reported again.
    static const engine::PreferenceStore* of = nullptr;
    if (of != &engine::Prefs::store()) {
        of = &engine::Prefs::store();
        warned.reset();
    }
    warned.warning(s.key, "Setting \"", s.key, "\" holds ", stored, ", outside ", s.min, "..",
                   s.max, "; using ", usedInstead);
}
}  // namespace

std::int32_t read(const Setting& s) {
    if (!engine::Prefs::hasKey(s.key)) return s.defaultValue;
    const std::int32_t stored = engine::Prefs::getInt(s.key);
    // The look-speed key keeps its meaning of old: 0 is "not saved".
    if (stored == 0 && std::string_view(s.key) == touchSensitivity.key) return s.defaultValue;
    // The zero test has to come before this clamp, which would turn a look speed of 0 into 10
    // instead of the default 150.
    const std::int32_t used = std::clamp(stored, s.min, s.max);
    if (used != stored) warnOnce(s, stored, std::to_string(used));
    return used;
}

void write(const Setting& s, std::int32_t value) {
    engine::Prefs::setInt(s.key, std::clamp(value, s.min, s.max));
}

engine::Key readKey(const Setting& s) {
    if (!engine::Prefs::hasKey(s.key)) return static_cast<engine::Key>(s.defaultValue);
    const std::int32_t stored = engine::Prefs::getInt(s.key);
    // No clamping here: the nearest valid number would be an unrelated key, so the default binding
    // is used.
    if (stored <= 0 || stored >= static_cast<std::int32_t>(engine::Key::Count)) {
        const auto fallback = static_cast<engine::Key>(s.defaultValue);
        warnOnce(s, stored, engine::keyName(fallback));
        return fallback;
    }
    return static_cast<engine::Key>(stored);
}

void writeKey(const Setting& s, engine::Key key) {
    // A key that cannot be stored as a binding is ignored, and the earlier binding stays.
    if (key == engine::Key::Unknown || key >= engine::Key::Count) return;
    engine::Prefs::setInt(s.key, static_cast<std::int32_t>(key));
}

void useKeyBindings() {
    // The function captures nothing and reads the store at each call, so a rebound key works
    // without installing the source again.
    engine::Input::setBindingSource([](engine::InputAction a) {
        switch (a) {
            case engine::InputAction::MoveForward:
                return readKey(keyForward);
            case engine::InputAction::MoveBack:
                return readKey(keyBack);
            case engine::InputAction::MoveLeft:
                return readKey(keyLeft);
            case engine::InputAction::MoveRight:
                return readKey(keyRight);
            case engine::InputAction::Run:
                return readKey(keyRun);
            case engine::InputAction::Interact:
                return readKey(keyInteract);
            default:
                return engine::Key::Unknown;
        }
    });
}

}  // namespace game::settings
