/*
 * Does for level 3 what the level 2 button does, through the same LockedLevelButton helper.
 */
#include "game/menu/Cellar3LevelButton.h"

#include "game/menu/LockedLevel.h"
#include "game/state/GameNames.h"

namespace game {

void Cellar3LevelButton::clickCellar3() {
    // The level number and the unlock key must belong to the same level, and the order of the
    // arguments matters.
    LockedLevelButton{3,
                      prefkeys::lv3Unlocked,
                      "Cellar3LevelButton",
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

ENGINE_COMPONENT(Cellar3LevelButton)

}  // namespace game
