/*
 * Plays the click, then swaps the points menu for the main panel.
 */
#include "game/menu/CloseStcPointMenu.h"

#include "game/menu/MenuCalls.h"

namespace game {

void CloseStcPointMenu::closeSTC_Menu() {
    buttonClick(ljudHolder);
    hide(stcPointMenu);
    show(menuButtons);
}

ENGINE_COMPONENT(CloseStcPointMenu)

}  // namespace game
