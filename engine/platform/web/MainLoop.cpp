// The browser's side of the frame loop: the page's animation frames call the game, which
// returns to the browser after each one (a blocking loop would hang the page).
#include "engine/platform/MainLoop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

namespace engine::platform {
namespace {
struct Loop {
    std::function<bool()> frame;
    std::function<void()> finished;
};
Loop* gLoop = nullptr;
bool gLockHeld = false, gLockLost = false;

void tick(void*) {
    if (gLoop->frame()) {
        EM_ASM(Module.framesDrawn = (Module.framesDrawn || 0) + 1;);  // for the page and tests
        return;
    }
    emscripten_cancel_main_loop();
    if (auto finished = std::move(gLoop->finished)) finished();
    EM_ASM(if (Module.onGameEnded) Module.onGameEnded(););
}

EM_BOOL lockChanged(int, const EmscriptenPointerlockChangeEvent* e, void*) {
    if (gLockHeld && !e->isActive) gLockLost = true;
    gLockHeld = e->isActive;
    return EM_FALSE;
}
}  // namespace

void runFrames(std::function<bool()> frame, std::function<void()> finished) {
    // Kept for the page's lifetime: the loop outlives this call.
    gLoop = new Loop{std::move(frame), std::move(finished)};
    emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                              lockChanged);
    // Every animation frame; the caller's stack stays as it is (its objects live on) while
    // the browser runs the loop.
    emscripten_set_main_loop_arg(tick, nullptr, 0, EM_TRUE);
}

bool pacesFrames() { return true; }

bool pointerCaptureLost() { return std::exchange(gLockLost, false); }

}  // namespace engine::platform
