/*
 * Turns pointer positions on the background into a direction and a knob position. Presses and
 * drags share one path: local point, scaling by the background's size, limiting, storing in
 * inputDir, then moving the knob. A release goes through the same knob placement with zero.
 */
#include "game/player/NewJoystickScript.h"

#include "engine/ui/RectTransform.h"

namespace game {
using engine::RectTransform;
using engine::Vec2;

void NewJoystickScript::awake() {
    bgImage = getComponent<engine::Image>();
    engine::GameObject* knob = gameObject().child(0);
    joystickImage = knob ? knob->getComponent<engine::Image>() : nullptr;
    if (!bgImage)
        engine::Log::warning("NewJoystickScript on ", gameObject().path(),
                             " has no background Image");
    if (!joystickImage)
        engine::Log::warning("NewJoystickScript on ", gameObject().path(),
                             ": its first child has no knob Image");
}

void NewJoystickScript::drag(const engine::PointerEvent& e) {
    const RectTransform* bg = bgImage ? bgImage->rectTransform() : nullptr;
    Vec2 p;
    if (!bg || !bg->screenToLocal(e.position, p, e.pressEventCamera)) return;
    const Vec2 size = bg->size();
    if (size.x == 0 || size.y == 0) return;
    p /= size;
    // Only longer vectors are shortened, so a small deflection keeps its strength: (0.3, 0.4)
    // stays at length 0.5, while (3, 4) becomes (0.6, 0.8).
    if (glm::length(p) > 1.0f) p = glm::normalize(p);
    inputDir = p;
    // Warns once, not on each drag event; inputDir is already set, so steering goes on even when
    // the knob stays put.
    if (offset == 0 && !warnedOffset_) {
        warnedOffset_ = true;
        engine::Log::warning("NewJoystickScript on ", gameObject().path(),
                             ": offset is 0, the knob cannot be placed");
    }
    // With a size of 200 and an offset of 4, full deflection to the right moves the knob by 50.
    placeKnob(Vec2(size.x / offset * inputDir.x, size.y / offset * inputDir.y));
}

void NewJoystickScript::resetJoystick() {
    inputDir = Vec2(0);
    placeKnob(Vec2(0));
}

void NewJoystickScript::placeKnob(Vec2 anchored) {
    RectTransform* knob = joystickImage ? joystickImage->rectTransform() : nullptr;
    if (!knob) return;
    // Without a usable offset the position would not be a finite number: leave the knob be.
    if (!std::isfinite(anchored.x) || !std::isfinite(anchored.y)) return;
    knob->setAnchoredPosition(anchored);
}

ENGINE_COMPONENT(NewJoystickScript)

}  // namespace game
