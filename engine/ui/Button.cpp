/*
 * Turns a press and release over the same button into a click, and passes it to two actions and
 * one listener shared by all buttons.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
Button::ClickListener& clickListener() {
    static Button::ClickListener listener;
    return listener;
}
}  // namespace

void Button::setClickListener(ClickListener listener) {
    clickListener() = std::move(listener);
}

void Button::click() {
    if (!interactable || !isActiveAndEnabled()) return;
    onClickSound.invoke();
    // Calls a copy, so the listener may replace itself while running.
    if (auto listener = clickListener()) listener(*this);
    onClick.invoke();
}

void Button::onPointerUp(const PointerEvent& e) {
    // Read before the base class handles the release, which may let go of the finger.
    const bool held = holds(e.fingerId);
    Selectable::onPointerUp(e);
    const bool over =
        e.hovered && (e.hovered == &gameObject() || e.hovered->isDescendantOf(gameObject()));
    if (held && over && !e.canceled) click();
}

ENGINE_COMPONENT(Button)

}  // namespace engine
