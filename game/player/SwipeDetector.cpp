/*
 * Follows touch 0 from press to release as a small state machine: Began resets the state, Moved
 * can rule the swipe out, Ended judges it. The result stays in lastSwipe until the next touch
 * begins, so a reader may see the same swipe over many frames.
 */
#include "game/player/SwipeDetector.h"

#include <cmath>

namespace game {
using engine::TouchPhase;

void SwipeDetector::update() {
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch& t = engine::Input::getTouch(0);
    const float now = static_cast<float>(engine::Time::time());
    switch (t.phase) {
        case TouchPhase::Began:
            lastSwipe = SwipeDirection::None;
            lastSwipeTime = 0;
            couldBeSwipe = true;
            startPos = t.position;
            startTime = now;
            break;
        case TouchPhase::Moved: {
            // Measured from the starting point, not from the previous frame, so slow sideways
            // drift counts too.
            const float stray = std::abs(t.position.x - startPos.x);
            if (stray > comfortZone) {
                engine::Log::info("Not a swipe. Swipe strayed ", static_cast<int>(stray),
                                  "px which is ", static_cast<int>(stray - comfortZone),
                                  "px outside the comfort zone.");
                // Final for this touch: moving back into the zone does not restore it, only a new
                // Began does.
                couldBeSwipe = false;
            }
            break;
        }
        case TouchPhase::Ended: {
            if (!couldBeSwipe) break;
            const float dy = t.position.y - startPos.y;
            // Both limits are strict. With the defaults, 30 px upwards in 0.3 s is a swipe, but
            // exactly 14 px, or exactly 0.5 s, is not.
            if (now - startTime < maxSwipeTime && std::abs(dy) > minSwipeDist) {
                lastSwipe = dy >= 0 ? SwipeDirection::Up : SwipeDirection::Down;
                lastSwipeTime = now;
                engine::Log::info("Found a swipe!  Direction: ",
                                  lastSwipe == SwipeDirection::Up ? "Up" : "Down");
            }
            break;
        }
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            break;
    }
}

ENGINE_COMPONENT(SwipeDetector)

}  // namespace game
