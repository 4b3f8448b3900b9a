#pragma once
// What buttons and sliders share: the interactable flag and the colour tint of a target graphic
// (normal, pressed while a finger holds it, highlighted while a menu navigator points at it,
// disabled while not interactable). The tint is applied
// in each UI pass and leaves the graphic's own colour alone.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // default: a graphic on the same object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Color highlightedColor{1.0f, 0.72f, 0.55f, 1};

    void setInteractable(bool on) { interactable = on; }
    bool isInteractable() const { return interactable; }
    // True while a finger that went down on it is held (and it is interactable).
    bool isPressed() const { return interactable && !pressedFingers_.empty(); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on) {
        highlighted_ = on;
        applyTint();
    }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;

    // Sets the target's tint for the current state.
    void applyTint();
    // Called in each UI pass before layout: brings the visuals up to date.
    virtual void refresh();

  protected:
    template <class T>
    static void describeSelectable(Fields<T>& f) {
        f.field("interactable", static_cast<bool T::*>(&Selectable::interactable))
            .field("targetGraphic", static_cast<Ref<Graphic> T::*>(&Selectable::targetGraphic))
            .field("normalColor", static_cast<Color T::*>(&Selectable::normalColor))
            .field("pressedColor", static_cast<Color T::*>(&Selectable::pressedColor))
            .field("disabledColor", static_cast<Color T::*>(&Selectable::disabledColor))
            .field("highlightedColor", static_cast<Color T::*>(&Selectable::highlightedColor))
            .op("setInteractable", static_cast<void (T::*)(bool)>(&Selectable::setInteractable));
    }
    bool holds(int finger) const;

  private:
    std::vector<int> pressedFingers_;
    bool highlighted_ = false;
};

}  // namespace engine
