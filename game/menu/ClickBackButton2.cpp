/*
 * Plays the click, then swaps the levels menu for the Menu panel.
 */
#include "game/menu/ClickBackButton2.h"

#include "game/menu/MenuCalls.h"

namespace game {

void ClickBackButton2::clickBackButton1() {
    buttonClick(ljudHolder);
    hide(LevelsMenu);
    show(Menu);
}

ENGINE_COMPONENT(ClickBackButton2)

}  // namespace game
