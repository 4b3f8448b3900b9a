/*
 * Follows one finger across a touch area and offers its movement, a controller stick and the
 * captured mouse as two look axes. onDrag sums the movement of the current frame, stamped with the
 * frame number; getAxis scales that sum by frame time and adds the other sources.
 */
#include "engine/ui/TouchLookArea.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void TouchLookArea::start() {
    const Graphic* g = getComponent<Graphic>();
    if (!g || !g->raycastTarget)
        Log::warning("TouchLookArea on ", gameObject().path(),
                     " has no raycast-target image: no touch reaches it");
}

void TouchLookArea::onDisable() {
    finger_ = -1;
    drag_ = Vec2(0);
}

void TouchLookArea::onPointerDown(const PointerEvent& e) {
    if (finger_ >= 0 && finger_ != e.fingerId) return;  // the first finger steers
    finger_ = e.fingerId;
}

void TouchLookArea::onDrag(const PointerEvent& e) {
    if (e.fingerId != finger_) return;
    // The first drag event of a frame starts a new sum, and later ones add to it.
    if (dragFrame_ != Time::frameCount()) {
        dragFrame_ = Time::frameCount();
        drag_ = Vec2(0);
    }
    const RectTransform* rt = getComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    const float scale = canvas && canvas->scale() > 0 ? canvas->scale() : 1.0f;
    drag_ += e.delta / scale;
}

void TouchLookArea::onPointerUp(const PointerEvent& e) {
    if (e.fingerId == finger_) finger_ = -1;
}

Vec2 TouchLookArea::frameDrag() const {
    // A finger that rests sends no drag, so an older sum must not count again.
    if (dragFrame_ != Time::frameCount()) return Vec2(0);
    // Per 1/60 s: the turn for a given finger movement does not depend on the frame rate.
    const float dt = std::max(Time::unscaledDeltaTime(), 1e-3f);
    // At 30 frames per second, 20 units give 20 × 0.01 × 0.5 = 0.1, the same as 10 units at 60.
    // The floor on dt avoids a division by zero.
    return drag_ * sensitivity * (kReferenceFrameTime / dt);
}

float TouchLookArea::getAxis(const std::string& name) const {
    if (!isActiveAndEnabled()) return 0;
    Vec2 v = frameDrag() + Vec2(Input::getAxis("LookX"), Input::getAxis("LookY")) * stickScale;
    if (Input::cursorCaptured()) {
        const float dt = std::max(Time::unscaledDeltaTime(), 1e-3f);
        v += Input::mouseDelta() * mouseScale * (kReferenceFrameTime / dt);
    }
    if (invertVertical) v.y = -v.y;
    if (name == "Horizontal") return v.x;
    if (name == "Vertical") return v.y;
    return 0;
}

ENGINE_COMPONENT(TouchLookArea)

}  // namespace engine
