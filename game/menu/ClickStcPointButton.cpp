/*
 * Writes the current balance, plays the click, then swaps the main panel for the points menu.
 */
#include "game/menu/ClickStcPointButton.h"

#include "game/menu/MenuCalls.h"

namespace game {

void ClickStcPointButton::openSTC_Menu() {
    writeBalance(stcPoints);
    buttonClick(ljudHolder);
    show(stcPointMenu);
    hide(MenuButtons);
}

ENGINE_COMPONENT(ClickStcPointButton)

}  // namespace game
