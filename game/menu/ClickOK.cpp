/*
 * Waits kLoadDelay seconds, then loads the main menu scene.
 */
#include "game/menu/ClickOK.h"

#include "game/state/GameNames.h"

namespace game {

engine::Sequence ClickOK::mainMenu() {
    co_await engine::wait(kLoadDelay);
    engine::loadScene(scenes::MainMenu);
}

ENGINE_COMPONENT(ClickOK)

}  // namespace game
