/*
 * Plays the click, then swaps the difficulty menu for the levels menu.
 */
#include "game/menu/ClickBackButton3.h"

#include "game/menu/MenuCalls.h"

namespace game {

void ClickBackButton3::clickBackButton2() {
    buttonClick(ljudHolder);
    hide(difficultyMenu);
    show(levelsMenu);
}

ENGINE_COMPONENT(ClickBackButton3)

}  // namespace game
