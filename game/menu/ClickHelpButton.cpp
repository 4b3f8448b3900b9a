/*
 * Swaps the help menu and the main panel; the two handlers mirror each other and both play the
 * click first.
 */
#include "game/menu/ClickHelpButton.h"

#include "game/menu/MenuCalls.h"

namespace game {

void ClickHelpButton::openHelpMenu() {
    buttonClick(ljudHolder);
    show(helpMenu);
    hide(MenuButtons);
}

void ClickHelpButton::closeHelpMenu() {
    buttonClick(ljudHolder);
    hide(helpMenu);
    show(MenuButtons);
}

ENGINE_COMPONENT(ClickHelpButton)

}  // namespace game
