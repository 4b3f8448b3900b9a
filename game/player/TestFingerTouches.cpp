/*
 * Joins the finger ids into one log line, a space before each; without touches, or with more than
 * three, nothing is logged.
 */
#include "game/player/TestFingerTouches.h"

#include <string>

namespace game {

void TestFingerTouches::update() {
    const int n = engine::Input::touchCount();
    if (n < 1 || n > kMaxReported) return;
    std::string line;
    for (int i = 0; i < n; ++i) line += " " + std::to_string(engine::Input::getTouch(i).fingerId);
    engine::Log::info(line);
}

ENGINE_COMPONENT(TestFingerTouches)

}  // namespace game
