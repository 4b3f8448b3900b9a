#pragma once
// A slider between minValue and maxValue, dragged with the pointer along its handle's parent
// rectangle (or the fill's parent, or its own). The fill rectangle's anchors span from the start
// to the value; the handle's anchors sit at the value. Changing the value fires onValueChanged
// with the new value, once per change.
#include "engine/scene/Action.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Action onValueChanged;  // passes the new value (float)

    float value() const { return value_; }
    // Clamps (and rounds for whole numbers); fires onValueChanged when the value changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void awake() override;
    void refresh() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;

    static void describe(Fields<Slider>& f) {
        describeSelectable(f);
        f.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("wholeNumbers", &Slider::wholeNumbers)
            .field("direction", &Slider::direction)
            .field("value", &Slider::value_)
            .field("fillRect", &Slider::fillRect)
            .field("handleRect", &Slider::handleRect)
            .field("onValueChanged", &Slider::onValueChanged)
            .op("setValue", &Slider::setValue);
    }

  private:
    float clampValue(float v) const;
    void set(float v, bool notify);
    void updateVisuals();
    void dragTo(Vec2 screen);
    RectTransform* dragArea() const;

    float value_ = 0;
    Vec2 grabOffset_{0};  // pointer minus handle centre, when the press took the handle
};

}  // namespace engine
