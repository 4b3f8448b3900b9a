/*
 * Copies the stored settings into the renderer and the audio, on awake and again on each update,
 * while the key bindings need installing only once because their source looks up the store itself.
 */
#include "game/state/ApplySettings.h"

#include "engine/audio/Audio.h"
#include "engine/render/RenderSettings.h"
#include "game/state/GameSettings.h"

namespace game {

void ApplySettings::awake() {
    settings::useKeyBindings();
    apply();
}

void ApplySettings::update() {
    apply();
}

void ApplySettings::apply() {
    // Brightness is signed, so a stored -50 becomes -0.5.
    engine::RenderSettings::setBrightness(static_cast<float>(settings::read(settings::brightness)) /
                                          100.0f);
    // Without a current audio object the volumes are skipped, and the next frame tries again.
    if (engine::Audio* audio = engine::Audio::current()) {
        audio->setVolume(settings::fraction(settings::masterVolume));
        audio->setMusicVolume(settings::fraction(settings::musicVolume));
        audio->setEffectsVolume(settings::fraction(settings::effectsVolume));
    }
}

ENGINE_COMPONENT(ApplySettings)

}  // namespace game
