#pragma once
// The root of a screen-space UI. It covers the screen; everything below it is laid out in
// canvas units that scale with the screen: the scale is the geometric blend of
// screenWidth / referenceWidth and screenHeight / referenceHeight by matchWidthOrHeight
// (0: match the width, 1: match the height). fitSize (canvas units; 0 for no limit) caps the
// scale so that a centred area of that size is always on the screen: pages laid out within it
// are never cut off in a window narrower (or flatter) than the reference, portrait phones
// included. Canvases with a higher sortOrder draw on top and take touches first; among equal
// ones the one created later is on top. A canvas inside another is laid out as part of it; with
// overrideSorting it draws and takes touches in its own sortOrder instead, so a dialog can stand
// above every other canvas.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace engine {

class Canvas : public Component {
  public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;
    int sortOrder = 0;
    bool overrideSorting = false;  // inside another canvas: sort by this one's own order
    Vec2 fitSize{0};

    // Pixels per canvas unit for a screen of the given size.
    float scaleFor(Vec2 screenSize) const;
    // The scale of the last layout.
    float scale() const { return scale_; }

    void awake() override;
    void onDestroy() override;

    static void describe(Fields<Canvas>& f) {
        f.field("referenceResolution", &Canvas::referenceResolution)
            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
            .field("sortOrder", &Canvas::sortOrder)
            .field("overrideSorting", &Canvas::overrideSorting)
            .field("fitSize", &Canvas::fitSize);
    }

  private:
    friend class UI;
    float scale_ = 1;
    std::uint64_t order_ = 0;  // registration order, for ties of sortOrder
};

}  // namespace engine
