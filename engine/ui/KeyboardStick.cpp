/*
 * Reads the movement keys or the controller's stick as one direction, and registers the component
 * with the UI module, which as a friend shares its press state.
 */
#include "engine/ui/KeyboardStick.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace engine {

Vec2 KeyboardStick::keyDirection() {
    Vec2 d(0);
    if (Input::getAction(InputAction::MoveRight)) d.x += 1;
    if (Input::getAction(InputAction::MoveLeft)) d.x -= 1;
    if (Input::getAction(InputAction::MoveForward)) d.y += 1;
    if (Input::getAction(InputAction::MoveBack)) d.y -= 1;
    // Opposite keys cancel to zero, which has no direction to normalize; up and right together
    // give about (0.71, 0.71).
    return d == Vec2(0) ? d : glm::normalize(d);
}

Vec2 KeyboardStick::direction() {
    const Vec2 keys = keyDirection();
    if (keys != Vec2(0)) return keys;
    Vec2 pad(Input::controllerAxis("Horizontal"), Input::controllerAxis("Vertical"));
    const float length = glm::length(pad);
    // Only lengths above 1 are cut back, so (0.5, 0) stays a half push.
    return length > 1.0f ? pad / length : pad;
}

void KeyboardStick::awake() {
    if (!getComponent<RectTransform>())
        Log::warning("KeyboardStick on ", gameObject().path(),
                     " needs a RectTransform to place its presses");
    if (UI* ui = UI::of(gameObject())) ui->sticks_.emplace_back(this);
}

// A hidden stick simply forgets its press; whoever shows it again resets it.
void KeyboardStick::onDisable() {
    pressing_ = false;
}

ENGINE_COMPONENT(KeyboardStick)

}  // namespace engine
