/*
 * Keeps a value within a range and mirrors it in the anchors of the fill and handle rectangles. A
 * pointer position becomes a fraction of the drag area, then a value, and passes through set(),
 * which clamps it, moves the visuals and notifies if it changed. Each UI pass also refreshes the
 * anchors, so limits or a direction written directly still show.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool vertical(Slider::Direction d) {
    return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom;
}
bool reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
}  // namespace

void Slider::awake() {
    Selectable::awake();
    value_ = clampValue(value_);
}

void Slider::refresh() {
    Selectable::refresh();
    updateVisuals();
}

float Slider::clampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through std::clamp and never equal the stored value, so it becomes the lower
    // limit first.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::set(float v, bool notify) {
    v = clampValue(v);
    if (v == value_) return;
    value_ = v;
    // The visuals move before the callback runs, so listeners see anchors that match the new
    // value.
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // The limits may be swapped: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * clamp01(t));
}

void Slider::updateVisuals() {
    const int axis = vertical(direction) ? 1 : 0;
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        Vec2 mn(0), mx(1);
        if (reversed(direction))
            mn[axis] = 1 - t;
        else
            mx[axis] = t;
        fill->setAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 mn(0), mx(1);
        // Equal anchors on the slider's axis pin the handle to a point; on the other axis it spans
        // the parent.
        mn[axis] = mx[axis] = reversed(direction) ? 1 - t : t;
        handle->setAnchors(mn, mx);
    }
}

RectTransform* Slider::dragArea() const {
    // The parent is measured because the handle and fill themselves move with the value.
    for (RectTransform* part : {handleRect.get(), fillRect.get()})
        if (part && part->gameObject().parent())
            if (auto* area = part->gameObject().parent()->getComponent<RectTransform>())
                return area;
    return getComponent<RectTransform>();
}

void Slider::dragTo(Vec2 screen) {
    RectTransform* area = dragArea();
    if (!area) return;
    const Rect r = area->screenRect();
    const int axis = vertical(direction) ? 1 : 0;
    const float length = r.size()[axis];
    if (length <= 0) return;
    // An area starting at 100 with length 200, a pointer at 160 and a grab offset of 10 give (150
    // - 100) / 200 = 0.25, or 0.75 when reversed.
    float t = ((screen - grabOffset_)[axis] - r.min()[axis]) / length;
    if (reversed(direction)) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& e) {
    Selectable::onPointerDown(e);
    if (!interactable) return;
    grabOffset_ = Vec2(0);
    // A press on the handle keeps the value (and the handle's offset under the finger).
    if (RectTransform* handle = handleRect.get()) {
        const Rect h = handle->screenRect();
        if (handle->gameObject().activeInHierarchy() && h.contains(e.position)) {
            grabOffset_ = e.position - h.center();
            return;
        }
    }
    dragTo(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
    if (!interactable || !holds(e.fingerId)) return;
    dragTo(e.position);
}

ENGINE_COMPONENT(Slider)

}  // namespace engine
