#pragma once
#include "engine/Engine.h"
#include "engine/ui/Gui.h"

namespace game {

// A sensitivity slider drawn in the immediate-mode pass; while it is in the scene it decides
// the sensitivity.
class SensSlider : public engine::Component {
  public:
    float hSliderValue = 0;
    engine::GuiStyle style;   // track
    engine::GuiStyle style1;  // thumb
    engine::Ref<engine::GameObject> savedValue;

    static constexpr std::int32_t kDefaultValue = 150;
    static constexpr float kMin = 10;
    static constexpr float kMax = 600;
    // Placement as fractions of half the screen's width (hw) and height (hh).
    static constexpr float kLeft = 0.69f;          // × hw
    static constexpr float kWidth = 0.60732985f;   // × hw
    static constexpr float kHeight = 0.10240964f;  // × hh
    static constexpr float kThumbWidth = 0.06f;    // × hw

    void awake() override;
    void update() override;
    void onGui() override;

    static void describe(engine::Fields<SensSlider>& f) {
        f.field("hSliderValue", &SensSlider::hSliderValue)
            .field("style", &SensSlider::style)
            .field("style1", &SensSlider::style1)
            .field("savedValue", &SensSlider::savedValue);
    }
};

}  // namespace game
