#pragma once
// Pointer events of the retained UI. A component that also derives from PointerHandler gets the
// events of presses that land on a raycast-target graphic of its object, or of a descendant that
// has no handler of its own:
//
//   class Stick : public engine::Component, public engine::PointerHandler {
//       void onPointerDown(const engine::PointerEvent& e) override;
//       void onDrag(const engine::PointerEvent& e) override;
//       void onPointerUp(const engine::PointerEvent& e) override;
//   };
//
// The object that took the press keeps the finger until it lifts: drags and the release go to it
// wherever the finger is.
#include "engine/core/Math.h"

namespace engine {

class Component;
class GameObject;

struct PointerEvent {
    int fingerId = 0;
    Vec2 position{0};       // pixels from the lower-left corner
    Vec2 delta{0};          // movement since the last event of this finger
    Vec2 pressPosition{0};  // where the finger went down
    // The camera that took the press: null for canvases drawn over the screen (the only kind).
    const Component* pressEventCamera = nullptr;
    // The topmost raycast-target object under the pointer now (null: none).
    GameObject* hovered = nullptr;
    bool canceled = false;  // the touch was cancelled rather than lifted
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
};

}  // namespace engine
