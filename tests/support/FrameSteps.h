#pragma once
// Frame tests step the world without drawing up to the frames they judge, and draw only those:
// drawing in software GL is what costs. The renderer keeps its frame-to-frame state on the
// undrawn frames (see Renderer::setDrawing), so the drawn frame is the one a run drawing every
// frame would end on.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Rect.h"

namespace testsupport {

constexpr int kFramesPerSecond = 60;

inline long framesIn(double seconds) {
    return std::lround(seconds * kFramesPerSecond);
}

// `frames` frames stepped, none drawn.
inline void stepUndrawn(engine::Runtime& rt, engine::Renderer& r, long frames) {
    r.setDrawing(false);
    for (long i = 0; i < frames; ++i) rt.step();
    r.setDrawing(true);
}

// `frames` frames stepped, only the last one drawn and presented (with its UI layer), ready
// to be read back. At least one frame is drawn.
inline void stepToDrawn(engine::Runtime& rt, engine::Renderer& r, long frames) {
    stepUndrawn(rt, r, frames - 1);
    rt.step();
    r.present();
}

// A frame read back: its pixels' brightness over rectangles.
struct Frame {
    using Rect = engine::Rect;
    std::vector<std::uint8_t> rgba;  // rows from the bottom up
    int w = 0, h = 0;
    // Mean brightness (0..255) of the pixels of a rectangle, in pixels from the lower left.
    float mean(const Rect& r) const {
        double sum = 0;
        int n = 0;
        for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.height)); ++y)
            for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.width)); ++x) {
                const size_t i = (static_cast<size_t>(y) * w + x) * 4;
                sum += (rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3.0;
                ++n;
            }
        return n ? static_cast<float>(sum / n) : 0.0f;
    }
    float mean() const { return mean(Rect(0, 0, float(w), float(h))); }
    // Brightness inside a rectangle against the bands just above, below and right of it.
    float contrast(const Rect& r, float band = 6) const {
        const float around = (mean(Rect(r.x, r.y + r.height, r.width, band)) +
                              mean(Rect(r.x, r.y - band, r.width, band)) +
                              mean(Rect(r.x + r.width, r.y, band, r.height))) /
                             3;
        return std::abs(mean(r) - around);
    }
    float corners(float size) const {
        return (mean(Rect(0, 0, size, size)) + mean(Rect(w - size, 0, size, size)) +
                mean(Rect(0, h - size, size, size)) + mean(Rect(w - size, h - size, size, size))) /
               4;
    }
};

}  // namespace testsupport
