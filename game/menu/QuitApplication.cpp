/*
 * Plays the click first, then asks the engine to quit.
 */
#include "game/menu/QuitApplication.h"

#include "engine/app/Runtime.h"
#include "game/menu/MenuCalls.h"

namespace game {

void QuitApplication::quitGame() {
    buttonClick(ljudHolder);
    engine::quit();
}

ENGINE_COMPONENT(QuitApplication)

}  // namespace game
