/*
 * Plays the click, re-enables the level menu's buttons and closes the offers.
 */
#include "game/menu/ClickNoButton.h"

#include "game/menu/MenuCalls.h"

namespace game {

void ClickNoButton::clickNoButton() {
    buttonClick(ljudHolder);
    // Reverses the switch-off LockedLevelButton::click does when it shows an offer.
    setInteractable({&level1Button, &level2Button, &level3Button, &backButton}, true);
    hide(UnlockThisLevel2Menu);
    hide(UnlockThisLevel3Menu);
}

ENGINE_COMPONENT(ClickNoButton)

}  // namespace game
