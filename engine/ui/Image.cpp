/*
 * Turns an image into tinted quads for the draw list, along one of two paths. A bordered sprite
 * that is neither filled nor aspect-kept becomes up to nine quads, from one list of cuts per axis.
 * Otherwise a single quad is added: the rectangle is first fitted to the sprite's shape and then
 * trimmed, so the fill is a share of the fitted picture.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Image::drawsSliced() const {
    return sliced && !filled && !preserveAspect && sprite && sprite->hasBorder();
}

namespace {

// The nine parts along one axis: positions min..max on screen, borders lo and hi in sprite
// pixels drawn at scale pixels each, size the sprite's pixels along the axis.
struct Cuts {
    float pos[4];
    float uv[4];
};

// Borders of 10 and 10 in a room of 15 give k = 0.75, so 7.5 each; from 0, both inner cuts round
// to 8 and the middle part is left empty for the caller to skip. The uv cuts keep the full
// borders, so tight corners are squeezed, not cropped.
Cuts cutsFor(float min, float max, float lo, float hi, float scale, int size) {
    float a = lo * scale, b = hi * scale;
    const float room = max - min;
    if (a + b > room && a + b > 0) {  // too small for both borders: both shrink alike
        const float k = room / (a + b);
        a *= k;
        b *= k;
    }
    const float s = static_cast<float>(size);
    return {{min, std::round(min + a), std::round(max - b), max},
            {0, lo / s, 1 - hi / s, 1}};
}

}  // namespace

void Image::emit(const GraphicPlacement& place, DrawList2D& list) {
    const Color c = drawnColor();
    Rect r = place.screen;
    if (c.a <= 0 || r.width <= 0 || r.height <= 0) return;
    if (drawsSliced()) {
        // Whole pixels keep the corners sharp: at scale 1 each corner pixel is a sprite pixel.
        const Vec2 lo(std::round(r.x), std::round(r.y));
        const Vec2 hi(std::round(r.x + r.width), std::round(r.y + r.height));
        if (hi.x <= lo.x || hi.y <= lo.y) return;
        const Vec4& b = sprite->border();
        const Cuts xs = cutsFor(lo.x, hi.x, b.x, b.z, std::abs(place.scale.x), sprite->width());
        const Cuts ys = cutsFor(lo.y, hi.y, b.y, b.w, std::abs(place.scale.y), sprite->height());
        Quad2D q;
        q.color = c;
        q.texture = sprite.get();
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (xs.pos[i + 1] <= xs.pos[i] || ys.pos[j + 1] <= ys.pos[j]) continue;
                q.min = Vec2(xs.pos[i], ys.pos[j]);
                q.max = Vec2(xs.pos[i + 1], ys.pos[j + 1]);
                q.uvMin = Vec2(xs.uv[i], ys.uv[j]);
                q.uvMax = Vec2(xs.uv[i + 1], ys.uv[j + 1]);
                list.add(q);
            }
        return;
    }
    if (preserveAspect && sprite && sprite->width() > 0 && sprite->height() > 0) {
        const float aspect =
            static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            // The pivot shares out the spare width: a square sprite in a 200 by 100 rectangle
            // leaves 100, and pivot 0.5 moves it right by 50.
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
        // Position and uv are cut by the same share, so the sprite is cropped, not squashed: an
        // amount of 0.25 from the right keeps uv 0.75 to 1.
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
