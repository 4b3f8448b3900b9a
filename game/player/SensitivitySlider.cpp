#include "game/player/SensitivitySlider.h"

#include "game/state/GameNames.h"
#include "game/state/saveSensitivityData.h"

namespace game {

// In start(), not at creation: gameController fills the holder in its own creation hook, which
// may run after this one, and the slider must show the loaded value.
void SensitivitySlider::start() {
    if (engine::Prefs::getInt(prefkeys::SensSlideData) == 0)
        engine::Prefs::setInt(prefkeys::SensSlideData, kDefaultSensitivity);
    auto* holder = savedValue ? savedValue->getComponent<saveSensitivityData>() : nullptr;
    if (!holder) {
        engine::Log::warning("SensitivitySlider on ", gameObject().path(),
                             ": savedValue has no saveSensitivityData");
        return;
    }
    if (slider) slider->setValue(holder->sliderValue);
}

void SensitivitySlider::DragSlider(float value) {
    if (auto* holder = savedValue ? savedValue->getComponent<saveSensitivityData>() : nullptr)
        holder->sliderValue = value;
}

ENGINE_COMPONENT(SensitivitySlider)

}  // namespace game
