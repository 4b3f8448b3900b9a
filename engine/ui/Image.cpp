/*
 * Turns an image into one quad, first shrinking the rectangle to the sprite's shape if asked, then
 * cutting it to the fill amount.
 */
#include "engine/ui/Image.h"

namespace engine {

void Image::emit(const GraphicPlacement& place, DrawList2D& list) {
    const Color c = drawnColor();
    Rect r = place.screen;
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    if (preserveAspect && sprite && sprite->width() > 0 && sprite->height() > 0) {
        const float aspect =
            static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
        // A square sprite in a 200 by 100 rectangle becomes 100 wide; pivot 0.5 then moves it
        // right by 50.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * place.pivot.x;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * place.pivot.y;
            r.height = h;
        }
    }
    Quad2D q;
    q.min = r.min();
    q.max = r.max();
    if (filled) {
        const float amount = clamp01(fillAmount);
        if (amount <= 0) return;
        const int axis = fillMethod == 1 ? 1 : 0;
        const float length = q.max[axis] - q.min[axis];
        // Position and texture coordinates are cut by the same fraction, so the sprite is cropped,
        // not squeezed: 0.25 from the right of a 200 wide quad keeps 150 to 200 and u from 0.75.
        if (fillOrigin == 1) {
            q.min[axis] = q.max[axis] - length * amount;
            q.uvMin[axis] = 1 - amount;
        } else {
            q.max[axis] = q.min[axis] + length * amount;
            q.uvMax[axis] = amount;
        }
    }
    q.color = c;
    q.texture = sprite.get();
    list.add(q);
}

ENGINE_COMPONENT(Image)

}  // namespace engine
