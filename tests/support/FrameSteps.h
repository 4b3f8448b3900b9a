#pragma once
// Frame tests step the world without drawing up to the frames they judge, and draw only those:
// drawing in software GL is what costs. The renderer keeps its frame-to-frame state on the
// undrawn frames (see Renderer::setDrawing), so the drawn frame is the one a run drawing every
// frame would end on.
#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/render/Renderer.h"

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

}  // namespace testsupport
