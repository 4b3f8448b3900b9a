#pragma once
#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"

namespace game {

// The movement stick: a touch on the background image steers, the knob (the background's first
// child) follows the finger. The first-person controller reads inputDir every frame.
class NewJoystickScript : public engine::Component, public engine::PointerHandler {
  public:
    engine::Ref<engine::Image> bgImage;
    engine::Ref<engine::Image> joystickImage;
    // x to the right, y upwards on the screen; length at most 1, zero while not held.
    engine::Vec2 inputDir{0};
    // Divisor from the background's size to the knob's travel; the scene must set it.
    float offset = 0;

    void awake() override;
    void onPointerDown(const engine::PointerEvent& e) override { drag(e); }
    void onDrag(const engine::PointerEvent& e) override { drag(e); }
    void onPointerUp(const engine::PointerEvent&) override { resetJoystick(); }

    // As a release: no direction, knob centred. Called when control is handed back.
    void resetJoystick();

    static void describe(engine::Fields<NewJoystickScript>& f) {
        f.field("bgImage", &NewJoystickScript::bgImage)
            .field("joystickImage", &NewJoystickScript::joystickImage)
            .field("inputDir", &NewJoystickScript::inputDir)
            .field("offset", &NewJoystickScript::offset)
            .op("resetJoystick", &NewJoystickScript::resetJoystick);
    }

  private:
    void drag(const engine::PointerEvent& e);
    void placeKnob(engine::Vec2 anchored);
    bool warnedOffset_ = false;
};

}  // namespace game
