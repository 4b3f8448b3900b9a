#pragma once
// Who drives the frames. A desktop program loops on its own; a browser page must hand control
// back to the browser after every frame and is called again for the next one, so a run is a
// function that draws one frame.
#include <functional>

namespace engine::platform {

// Calls frame() once per frame until it returns false, then finished(). On the desktop this
// returns after finished(); in a browser it returns at once, and the page calls frame() on
// each of its animation frames, at the display's rate.
void runFrames(std::function<bool()> frame, std::function<void()> finished);

// True where the platform paces the frames itself (a browser's animation frames): the game
// must not sleep to pace them.
bool pacesFrames();

// True once after the platform took back a captured pointer that the game still holds (a
// browser lets the pointer lock go on Escape, before the game sees the key).
bool pointerCaptureLost();

}  // namespace engine::platform
