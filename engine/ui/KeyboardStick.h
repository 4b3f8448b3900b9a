#pragma once
// Lets the keyboard or a game controller's left stick drive an on-screen stick on a desktop.
// Put it on the stick's background image: while the movement keys (W/A/S/D unless rebound, and the arrows) are held (or the
// left stick is pushed beyond its dead zone) and no finger is pressing that image, the pointer
// handlers of the object get a press at the rectangle's pivot plus the direction × half the
// rectangle's size × reach, a drag whenever that point moves, and a release when the keys and
// stick are let go. Keys give a unit direction; the stick its own deflection (length up to 1),
// so a half-pushed stick walks slowly. A finger pressing the image takes over at once.
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace engine {

class KeyboardStick : public Component {
  public:
    static constexpr int kFingerId = -1;  // the finger number of the pretend touch

    float reach = 1;

    // The key direction, x right and y up, unit length or zero.
    static Vec2 keyDirection();
    // Keys when any is held, otherwise the controller's left stick.
    static Vec2 direction();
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
