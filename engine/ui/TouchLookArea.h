#pragma once
// The look touch area: put it with a raycast-target Image (its colour may be fully transparent)
// on an object that covers the screen behind the other controls. While a finger that went down
// on it is held, getAxis("Horizontal") and getAxis("Vertical") give that finger's movement during
// the current frame, positive to the right and upwards, in canvas units (reference-resolution
// pixels) × sensitivity, counted per 1/60 s so that the same finger movement turns the view
// equally at any frame rate (at 60 frames per second: exactly the drag of the frame ×
// sensitivity). Without a finger on it they read 0. A game controller's right stick (input axes
// "LookX" and "LookY", −1..1) adds stickScale × its value, and while the mouse is captured its
// movement adds mouseScale × pixels moved (counted per 1/60 s like a drag), so the same look
// code serves all three. invertVertical turns "Vertical" round. While the area is hidden or
// disabled both axes read 0.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class TouchLookArea : public Component, public PointerHandler {
  public:
    static constexpr float kReferenceFrameTime = 1.0f / 60.0f;

    float sensitivity = 0.01f;
    float stickScale = 0.25f;
    float mouseScale = 0.01f;
    bool invertVertical = false;

    // "Horizontal" or "Vertical"; any other name reads 0.
    float getAxis(const std::string& name) const;
    // The finger that steers it, or -1.
    int activeFinger() const { return finger_; }

    void start() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

    static void describe(Fields<TouchLookArea>& f) {
        f.field("sensitivity", &TouchLookArea::sensitivity)
            .field("stickScale", &TouchLookArea::stickScale)
            .field("mouseScale", &TouchLookArea::mouseScale)
            .field("invertVertical", &TouchLookArea::invertVertical);
    }

  private:
    Vec2 frameDrag() const;

    int finger_ = -1;
    Vec2 drag_{0};                 // canvas units moved this frame
    std::int64_t dragFrame_ = -1;  // the frame drag_ belongs to
};

}  // namespace engine
