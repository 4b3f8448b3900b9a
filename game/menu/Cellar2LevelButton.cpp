/*
 * Bundles this button's menus and buttons into a temporary LockedLevelButton for level 2, whose
 * click() does the work.
 */
#include "game/menu/Cellar2LevelButton.h"

#include "game/menu/LockedLevel.h"
#include "game/state/GameNames.h"

namespace game {

void Cellar2LevelButton::clickCellar2() {
    // Values are matched by position, and several share a type, so two swapped menus would still
    // compile.
    LockedLevelButton{2,
                      prefkeys::lv2Unlocked,
                      "Cellar2LevelButton",
                      difficultyMenu,
                      ljudHolder,
                      levelsMenu,
                      gameController,
                      YouWantToUnlockMenu,
                      DontHaveEnoughMenu,
                      level1Button,
                      level2Button,
                      level3Button,
                      backButton}
        .click();
}

ENGINE_COMPONENT(Cellar2LevelButton)

}  // namespace game
