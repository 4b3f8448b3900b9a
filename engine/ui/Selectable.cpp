/*
 * Keeps the list of fingers holding a control and turns it, with the interactable and highlighted
 * flags, into a tint on a graphic. Awake enters the control in the UI's list, and the UI's drawing
 * pass calls refresh; the pointer handlers change only the finger list, so the tint follows in the
 * next pass.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/ui/UI.h"

namespace engine {

void Selectable::awake() {
    if (UI* ui = UI::of(gameObject())) ui->selectables_.emplace_back(this);
}

void Selectable::onEnable() {
    applyTint();
}

void Selectable::onDisable() {
    // The UI delivers no events to a disabled component, so a release could be missed and
    // isPressed would stay true.
    pressedFingers_.clear();
    Graphic* g = targetGraphic ? targetGraphic.get() : getComponent<Graphic>();
    if (g) g->setTint(Color(1, 1, 1, 1));
}

void Selectable::refresh() {
    applyTint();
}

void Selectable::applyTint() {
    Graphic* g = targetGraphic ? targetGraphic.get() : getComponent<Graphic>();
    if (!g) return;
    g->setTint(!interactable   ? disabledColor
               : isPressed()   ? pressedColor
               : highlighted_  ? highlightedColor
                               : normalColor);
}

bool Selectable::holds(int finger) const {
    return std::find(pressedFingers_.begin(), pressedFingers_.end(), finger) !=
           pressedFingers_.end();
}

void Selectable::onPointerDown(const PointerEvent& e) {
    if (!holds(e.fingerId)) pressedFingers_.push_back(e.fingerId);
}

void Selectable::onPointerUp(const PointerEvent& e) {
    pressedFingers_.erase(std::remove(pressedFingers_.begin(), pressedFingers_.end(), e.fingerId),
                          pressedFingers_.end());
}

}  // namespace engine
