#pragma once
// An axis-aligned rectangle. The retained UI measures from the lower-left corner with y up;
// the immediate-mode pass (Gui.h) measures from the top-left corner with y down.
#include "engine/core/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Rect() = default;
    Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect fromMinMax(Vec2 min, Vec2 max) {
        return Rect(min.x, min.y, max.x - min.x, max.y - min.y);
    }

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect& o) const = default;
};

}  // namespace engine
