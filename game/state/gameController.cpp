/*
 * Puts the saved sensitivity into the holder in awake, ahead of SensitivitySlider, which reads it
 * in start.
 */
#include "game/state/gameController.h"

#include "game/state/GameNames.h"

namespace game {

void gameController::awake() {
    auto* holder = savedValue ? savedValue->getComponent<saveSensitivityData>() : nullptr;
    if (!holder) {
        engine::Log::warning("gameController: savedValue has no saveSensitivityData");
        return;
    }
    const std::int32_t saved = engine::Prefs::getInt(prefkeys::SensSlideData);
    // Zero means not saved, so a value such as 0.7, which SaveData cuts to 0, comes back as 150.
    holder->sliderValue = saved != 0 ? static_cast<float>(saved) : kDefaultSensitivity;
}

ENGINE_COMPONENT(gameController)

}  // namespace game
