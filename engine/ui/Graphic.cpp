/*
 * Runs a graphic's timed alpha fade: crossFadeAlpha stores the end points and enters the graphic
 * in the UI's list of fades, and advanceFade moves the alpha until the duration has passed.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return getComponent<RectTransform>();
}

void Graphic::crossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
    UI* ui = UI::of(gameObject());
    if (!ui || duration <= 0 || !gameObject().activeInHierarchy()) {
        canvasRendererAlpha = target;
        fading_ = false;
        return;
    }
    if (canvasRendererAlpha == target) {
        fading_ = false;
        return;
    }
    fadeFrom_ = canvasRendererAlpha;
    fadeTo_ = target;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    fadeUnscaled_ = ignoreTimeScale;
    fading_ = true;
    // A fade restarted while the graphic is still listed keeps its one entry.
    if (!listed_) {
        listed_ = true;
        ui->fading_.emplace_back(this);
    }
}

void Graphic::setDrawnAlpha(float a) {
    canvasRendererAlpha = a;
    fading_ = false;
}

bool Graphic::advanceFade(float dt) {
    fadeElapsed_ += dt;
    // Half a second into a 2 s fade from 1 to 0, t is 0.25 and the alpha 0.75.
    const float t = clamp01(fadeElapsed_ / fadeDuration_);
    canvasRendererAlpha = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
    if (t >= 1) fading_ = false;
    return fading_;
}

}  // namespace engine
