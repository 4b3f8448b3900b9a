/*
 * Runs the desktop loop, holding the caller until frame() returns false; both queries answer with
 * constants.
 */
#include "engine/platform/MainLoop.h"

namespace engine::platform {

void runFrames(std::function<bool()> frame, std::function<void()> finished) {
    while (frame()) {
    }
    if (finished) finished();
}

bool pacesFrames() { return false; }

bool pointerCaptureLost() { return false; }

}  // namespace engine::platform
