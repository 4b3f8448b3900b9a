#pragma once
// Something the UI draws in its object's rectangle (Image, Text). Drawn colour =
// color × the tint of a button or slider × the drawn alpha. The drawn alpha is separate from
// the colour's alpha: game code sets the colour, cross-fades move the drawn alpha.
#include "engine/core/Math.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

// Where a graphic is drawn this pass.
struct GraphicPlacement {
    Rect screen;    // pixels
    Vec2 pivot{0};  // pivot of the rectangle as fractions of its size
    Vec2 scale{1};  // pixels per canvas unit
};

class Graphic : public Component {
  public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;      // takes touches (and blocks those beneath it)
    float canvasRendererAlpha = 1;  // the drawn alpha

    // Moves the drawn alpha linearly from its current value to target over duration seconds of
    // game time (or unscaled time); the colour's alpha is left alone. A graphic that is not
    // active takes the target at once; one deactivated during a fade stops where it was.
    void crossFadeAlpha(float target, float duration, bool ignoreTimeScale);
    float drawnAlpha() const { return canvasRendererAlpha; }
    void setDrawnAlpha(float a);  // stops a running fade
    bool isFading() const { return fading_; }

    // The tint that buttons and sliders give their target graphic.
    void setTint(const Color& c) { tint_ = c; }
    const Color& tint() const { return tint_; }
    Color drawnColor() const { return color * tint_ * Color(1, 1, 1, canvasRendererAlpha); }

    RectTransform* rectTransform() const;

    // Adds this graphic's quads for this pass.
    virtual void emit(const GraphicPlacement& place, DrawList2D& list) = 0;

  protected:
    template <class T>
    static void describeGraphic(Fields<T>& f) {
        f.field("color", static_cast<Color T::*>(&Graphic::color))
            .field("raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget))
            .field("canvasRendererAlpha", static_cast<float T::*>(&Graphic::canvasRendererAlpha));
    }

  private:
    friend class UI;
    // Advances a running fade; false once it has ended.
    bool advanceFade(float dt);

    Color tint_{1, 1, 1, 1};
    bool fading_ = false;
    bool listed_ = false;  // in the module's list of fades
    bool fadeUnscaled_ = false;
    float fadeFrom_ = 1, fadeTo_ = 1, fadeDuration_ = 0, fadeElapsed_ = 0;
};

}  // namespace engine
