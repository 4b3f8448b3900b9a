/*
 * Loads the slider's start value, draws the slider and copies its value to the sensitivity holder
 * on each update, overriding what others wrote there. Moving the slider does not change the stored
 * preference.
 */
#include "game/player/SensSlider.h"

#include "game/state/GameNames.h"
#include "game/state/saveSensitivityData.h"

namespace game {

void SensSlider::awake() {
    const std::int32_t stored = engine::Prefs::getInt(prefkeys::slideData);
    if (stored == 0) {
        engine::Prefs::setInt(prefkeys::slideData, kDefaultValue);
        hSliderValue = static_cast<float>(kDefaultValue);
    } else {
        hSliderValue = static_cast<float>(stored);
    }
}

void SensSlider::update() {
    if (auto* holder = savedValue ? savedValue->getComponent<saveSensitivityData>() : nullptr)
        holder->sliderValue = hSliderValue;
}

void SensSlider::onGui() {
    const int hw = engine::Screen::width() / 2, hh = engine::Screen::height() / 2;
    const float w = static_cast<float>(hw), h = static_cast<float>(hh);
    // On a 1920 by 1080 screen w is 960 and h is 540, so the track starts at x = 662.4, y = 540.
    const engine::Rect r(kLeft * w, h, kWidth * w, kHeight * h);
    hSliderValue = engine::Gui::horizontalSlider(r, hSliderValue, kMin, kMax, style, style1);
    // Read by the next pass.
    style1.fixedWidth = kThumbWidth * w;
}

ENGINE_COMPONENT(SensSlider)

}  // namespace game
