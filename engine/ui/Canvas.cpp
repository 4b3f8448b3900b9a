#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UI.h"

namespace engine {

float Canvas::scaleFor(Vec2 screen) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    // Blending in log space keeps the scale symmetric: a screen twice as wide and half as high
    // as the reference at a match of 0.5 draws at scale 1.
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    float scale = std::exp2(w + (h - w) * clamp01(matchWidthOrHeight));
    if (fitSize.x > 0) scale = std::min(scale, screen.x / fitSize.x);
    if (fitSize.y > 0) scale = std::min(scale, screen.y / fitSize.y);
    return scale;
}

void Canvas::awake() {
    if (UI* ui = UI::of(gameObject())) {
        ui->canvases_.emplace_back(this);
        order_ = ++ui->canvasCounter_;
        ui->dirty_ = ui->forget_ = true;
    }
}

void Canvas::onDestroy() {
    if (UI* ui = UI::of(gameObject())) ui->dirty_ = ui->forget_ = true;
}

ENGINE_COMPONENT(Canvas)

}  // namespace engine
