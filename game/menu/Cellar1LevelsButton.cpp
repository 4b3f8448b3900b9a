/*
 * Opens the difficulty menu for level 1 without an unlock check, after chooseLevel() has recorded
 * the pick.
 */
#include "game/menu/Cellar1LevelsButton.h"

#include "game/menu/ClickEasyMediumOrHard.h"
#include "game/menu/MenuCalls.h"

namespace game {

void chooseLevel(const engine::Ref<engine::GameObject>& holder, int level, const char* who) {
    auto* difficulty = holder ? holder->getComponent<ClickEasyMediumOrHard>() : nullptr;
    if (!difficulty) {
        engine::Log::warning(who, ": gameController has no ClickEasyMediumOrHard");
        return;
    }
    // All three flags are rewritten so that an earlier choice is cleared: level 2 gives false,
    // true, false.
    difficulty->cellar1Level = level == 1;
    difficulty->cellar2Level = level == 2;
    difficulty->cellar3Level = level == 3;
}

void Cellar1LevelsButton::clickCellar1() {
    chooseLevel(gameController, 1, "Cellar1LevelsButton");
    buttonClick(ljudHolder);
    show(difficultyMenu);
    hide(levelsMenu);
}

ENGINE_COMPONENT(Cellar1LevelsButton)

}  // namespace game
