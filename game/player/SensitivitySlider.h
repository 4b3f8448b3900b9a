#pragma once
#include "engine/Engine.h"
#include "engine/ui/Slider.h"

namespace game {

// Puts the options menu's slider on the current look sensitivity; the slider's value-changed
// event is bound to DragSlider in the scene.
class SensitivitySlider : public engine::Component {
  public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::GameObject> savedValue;

    static constexpr std::int32_t kDefaultSensitivity = 150;

    void start() override;
    void DragSlider(float value);

    static void describe(engine::Fields<SensitivitySlider>& f) {
        f.field("slider", &SensitivitySlider::slider)
            .field("savedValue", &SensitivitySlider::savedValue)
            .op("DragSlider", &SensitivitySlider::DragSlider);
    }
};

}  // namespace game
