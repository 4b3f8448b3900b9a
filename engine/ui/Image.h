#pragma once
// A sprite (or a plain colour without one) stretched over the object's rectangle. A sprite with
// a border (Texture::border) is nine-sliced: its corners keep their shape at one canvas unit per
// sprite pixel, its edges stretch along their length and its middle both ways, so a frame's
// rounded corners stay round and sharp at any size. A rectangle too small for the corners
// shrinks them evenly.
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
  public:
    TextureRef sprite;
    bool preserveAspect =
        false;  // fit the sprite's shape inside the rectangle, placed by the pivot
    // Filled images show only fillAmount of the sprite, cut along fillMethod from fillOrigin.
    bool filled = false;
    int fillMethod = 0;  // 0 horizontal, 1 vertical
    int fillOrigin = 0;  // 0 left or bottom, 1 right or top
    float fillAmount = 1;
    bool sliced = true;  // false: a bordered sprite is stretched whole as well

    // True when this pass draws the sprite in nine parts (filled and aspect-kept images never).
    bool drawsSliced() const;

    void emit(const GraphicPlacement& place, DrawList2D& list) override;

    static void describe(Fields<Image>& f) {
        describeGraphic(f);
        f.field("sprite", &Image::sprite)
            .field("preserveAspect", &Image::preserveAspect)
            .field("filled", &Image::filled)
            .field("fillMethod", &Image::fillMethod)
            .field("fillOrigin", &Image::fillOrigin)
            .field("fillAmount", &Image::fillAmount)
            .field("sliced", &Image::sliced);
    }
};

}  // namespace engine
