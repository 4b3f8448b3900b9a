#pragma once
// The placement of a UI object inside its parent's rectangle, as in common engines:
//   anchorMin/anchorMax   corners of the anchor box, as fractions of the parent's rectangle
//   sizeDelta             size minus the anchor box's size (the size itself when the anchors meet)
//   pivot                 the point of the rectangle, as fractions of its size, that is placed
//   anchoredPosition      offset of the pivot from the anchor reference point (the point of the
//                         anchor box at the pivot's fractions)
// Units are canvas units: screen pixels divided by the canvas scale. The object's transform
// scale (x, y) scales it and its children about the pivot; its rotation is not used.
// An object below a canvas that has no RectTransform takes its parent's rectangle.
//
// Layout runs in each UI pass, and at once when a rect is read after a setter changed one.
// Fields written directly (not through the setters) are seen at the next UI pass. A pass walks
// again only the canvases where something it read before has changed.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class UI;

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{0, 0};

    void setAnchoredPosition(Vec2 p);
    void setSizeDelta(Vec2 s);
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 p);

    // The rectangle in the parent's space: canvas units from the parent's pivot.
    Rect rect() const;
    // The rectangle relative to its own pivot (what common engines call "rect").
    Rect localRect() const;
    Vec2 size() const { return localRect().size(); }
    // Pixels from the lower-left corner of the screen.
    Rect screenRect() const;
    // The screen position of the pivot.
    Vec2 pivotScreenPosition() const;
    // A screen point in canvas units from this rectangle's pivot. False when the object is not
    // laid out under an active canvas or is scaled to nothing. The camera is the one that took
    // the press (PointerEvent::pressEventCamera); canvases over the screen need none.
    bool screenToLocal(Vec2 screen, Vec2& local, const Component* camera = nullptr) const;
    // The canvas it was last laid out under (null: none).
    Canvas* canvas() const;

    // A laid-out rectangle: where its pivot is on screen and how big a canvas unit is there.
    struct Frame {
        Rect local;     // relative to the pivot, canvas units
        Vec2 pivot{0};  // screen pixels
        Vec2 scale{0};  // pixels per canvas unit
        bool operator==(const Frame&) const = default;
    };

    static void describe(Fields<RectTransform>& f) {
        f.field("anchorMin", &RectTransform::anchorMin)
            .field("anchorMax", &RectTransform::anchorMax)
            .field("pivot", &RectTransform::pivot)
            .field("sizeDelta", &RectTransform::sizeDelta)
            .field("anchoredPosition", &RectTransform::anchoredPosition);
    }

  private:
    friend class UI;
    struct Inputs {
        Vec2 anchorMin{0}, anchorMax{0}, pivot{0}, sizeDelta{0}, anchoredPosition{0}, scale{0};
        bool operator==(const Inputs&) const = default;
    };
    // What the placement is computed from: the fields and the transform's scale.
    Inputs inputs() const;
    void refresh() const;
    void markDirty();
    const std::vector<Graphic*>& graphics();

    Inputs used_{};
    Frame parentFrame_{};
    Frame frame_{};
    Rect inParent_{};
    Rect screen_{};
    bool computed_ = false;
    Ref<Canvas> canvas_;
    std::uint64_t pass_ = 0;  // the layout pass that last reached it
    // The graphics on this object, rebuilt when its component list changes.
    std::vector<Graphic*> graphics_;
    size_t graphicsKeyCount_ = SIZE_MAX;
    std::uintptr_t graphicsKeyHash_ = 0;
};

}  // namespace engine
