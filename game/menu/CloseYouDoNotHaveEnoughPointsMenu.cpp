/*
 * Plays the click, re-enables the four buttons and hides the notice.
 */
#include "game/menu/CloseYouDoNotHaveEnoughPointsMenu.h"

#include "game/menu/MenuCalls.h"

namespace game {

void CloseYouDoNotHaveEnoughPointsMenu::closeNotEnoughPointsSign() {
    buttonClick(ljudHolder);
    // Undoes the switch-off made by LockedLevelButton::click.
    setInteractable({&level1Button, &level2Button, &level3Button, &backButton}, true);
    hide(Menu);
}

ENGINE_COMPONENT(CloseYouDoNotHaveEnoughPointsMenu)

}  // namespace game
