/*
 * Waits kLoadDelay, then loads the scene its level flags choose.
 */
#include "game/menu/ClickEasyButton.h"

#include "game/menu/ClickEasyMediumOrHard.h"

namespace game {

engine::Sequence ClickEasyButton::play() {
    co_await engine::wait(kLoadDelay);
    // The flags are read after the wait; with none set, no scene loads.
    if (const char* scene = chosenLevelScene(cellar1Level, cellar2Level, cellar3Level))
        engine::loadScene(scene);
}

ENGINE_COMPONENT(ClickEasyButton)

}  // namespace game
