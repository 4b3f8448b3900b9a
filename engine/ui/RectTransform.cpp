/*
 * Setters record a changed field and mark the UI's layout dirty; the readers ask the UI to lay out
 * first and then return the results stored here. A setter given the present value does nothing, so
 * repeating it costs no layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UI.h"

namespace engine {

void RectTransform::markDirty() {
    if (UI* ui = UI::of(gameObject())) ui->dirty_ = true;
}

void RectTransform::setAnchoredPosition(Vec2 p) {
    if (p == anchoredPosition) return;
    anchoredPosition = p;
    markDirty();
}

void RectTransform::setSizeDelta(Vec2 s) {
    if (s == sizeDelta) return;
    sizeDelta = s;
    markDirty();
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin && max == anchorMax) return;
    anchorMin = min;
    anchorMax = max;
    markDirty();
}

void RectTransform::setPivot(Vec2 p) {
    if (p == pivot) return;
    pivot = p;
    markDirty();
}

void RectTransform::refresh() const {
    if (UI* ui = UI::of(gameObject())) ui->layout();
}

Rect RectTransform::rect() const {
    refresh();
    return inParent_;
}

Rect RectTransform::localRect() const {
    refresh();
    return frame_.local;
}

Rect RectTransform::screenRect() const {
    refresh();
    return screen_;
}

Vec2 RectTransform::pivotScreenPosition() const {
    refresh();
    return frame_.pivot;
}

Canvas* RectTransform::canvas() const {
    refresh();
    const UI* ui = UI::of(gameObject());
    // A canvas stored by an earlier layout pass is stale, so it counts only if the latest pass
    // reached this object.
    return ui && pass_ == ui->pass_ ? canvas_.get() : nullptr;
}

bool RectTransform::screenToLocal(Vec2 screen, Vec2& local, const Component*) const {
    // Besides testing for a canvas, this call refreshes frame_, which the lines below read. With
    // the pivot at (400, 300) and scale 2, the point (420, 310) becomes (10, 5).
    if (!canvas()) return false;
    if (frame_.scale.x == 0 || frame_.scale.y == 0) return false;
    local = (screen - frame_.pivot) / frame_.scale;
    return true;
}

const std::vector<Graphic*>& RectTransform::graphics() {
    const auto& comps = gameObject().components();
    std::uintptr_t hash = 0;
    // Multiplying by 31 makes the hash depend on order as well as on the pointers, so a reordered
    // list is rebuilt too.
    for (const auto& c : comps) hash = hash * 31 + reinterpret_cast<std::uintptr_t>(c.get());
    if (comps.size() != graphicsKeyCount_ || hash != graphicsKeyHash_) {
        graphics_.clear();
        for (const auto& c : comps)
            if (auto* g = componentCast<Graphic>(c.get())) graphics_.push_back(g);
        graphicsKeyCount_ = comps.size();
        graphicsKeyHash_ = hash;
    }
    return graphics_;
}

ENGINE_COMPONENT(RectTransform)

}  // namespace engine
