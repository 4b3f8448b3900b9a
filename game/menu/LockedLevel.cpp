#include "game/menu/LockedLevel.h"

#include "game/menu/Cellar1LevelsButton.h"
#include "game/menu/MenuCalls.h"
#include "game/state/GameNames.h"

namespace game {

void LockedLevelButton::click() const {
    const std::int32_t unlocked = engine::Prefs::getInt(unlockKey);
    if (unlocked == 1) {
        chooseLevel(gameController, level, who);
        buttonClick(ljudHolder);
        show(difficultyMenu);
        hide(levelsMenu);
        return;
    }
    if (unlocked != 0) return;  // a flag the game never writes: leave the menu as it is
    if (engine::Prefs::getInt(prefkeys::stcPoints) >= kUnlockThreshold)
        show(unlockOffer);
    else
        show(notEnoughNotice);
    // The overlay is answered first; no sound on this path.
    setInteractable({&level1Button, &level2Button, &level3Button, &backButton}, false);
}

}  // namespace game
