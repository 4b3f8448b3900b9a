#pragma once
// Lets the keyboard drive an on-screen stick on a desktop. Put it on the stick's background
// image: while W/A/S/D or the arrow keys are held and no finger is pressing that image, the
// pointer handlers of the object get a press at the rectangle's pivot plus the key direction
// (unit length) × half the rectangle's size × reach, a drag whenever that point moves, and a
// release when the keys are let go. A finger pressing the image takes over at once.
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace engine {

class KeyboardStick : public Component {
  public:
    static constexpr int kFingerId = -1;  // the finger number of the pretend touch

    float reach = 1;

    // The key direction, x right and y up, unit length or zero.
    static Vec2 keyDirection();
    bool isPressing() const { return pressing_; }

    void awake() override;
    void onDisable() override;

    static void describe(Fields<KeyboardStick>& f) { f.field("reach", &KeyboardStick::reach); }

  private:
    friend class UI;
    bool pressing_ = false;
    Vec2 position_{0};
    Vec2 pressPosition_{0};
};

}  // namespace engine
