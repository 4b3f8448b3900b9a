#pragma once
// Screen-space drawing for the user interface: textured, tinted quads in pixels from the
// lower-left corner, drawn over the 3D frame in the order added. The UI fills it during its
// pass each frame; the renderer draws it, then clears it.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Quad2D {
    Vec2 min{0}, max{0};                 // pixels
    Vec2 uvMin{0, 0}, uvMax{1, 1};
    Color color{1, 1, 1, 1};             // multiplied with the texture
    const Texture* texture = nullptr;    // null: plain colour
    // Optional clip rectangle in pixels (min.x, min.y, max.x, max.y); zero size = none.
    Vec4 clip{0};
};

class DrawList2D {
public:
    static DrawList2D& frame();  // the list of the frame being built
    void add(const Quad2D& q) { quads_.push_back(q); }
    const std::vector<Quad2D>& quads() const { return quads_; }
    void clear() { quads_.clear(); }

private:
    std::vector<Quad2D> quads_;
};

}  // namespace engine
