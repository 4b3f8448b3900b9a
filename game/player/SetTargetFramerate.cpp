/*
 * Reads the refresh rate once, on waking; a later change of display mode is not followed.
 */
#include "game/player/SetTargetFramerate.h"

#include "engine/app/Display.h"

namespace game {

void SetTargetFramerate::awake() {
    engine::Display::setTargetFrameRate(engine::Display::refreshRate());
    engine::Display::setVSyncCount(0);
}

ENGINE_COMPONENT(SetTargetFramerate)

}  // namespace game
