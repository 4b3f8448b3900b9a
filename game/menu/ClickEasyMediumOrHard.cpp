/*
 * Turns a difficulty click into a stored difficulty and a level load. The three click handlers
 * differ only in the value they pass to choose, which does the rest in a fixed order.
 */
#include "game/menu/ClickEasyMediumOrHard.h"

#include "game/menu/MenuCalls.h"
#include "game/state/GameNames.h"

namespace game {

const char* chosenLevelScene(bool cellar1Level, bool cellar2Level, bool cellar3Level) {
    // The first set flag wins: with cellar2Level and cellar3Level both true, Level2 is returned.
    if (cellar1Level) return scenes::Level1;
    if (cellar2Level) return scenes::Level2;
    if (cellar3Level) return scenes::Level3;
    return nullptr;
}

void ClickEasyMediumOrHard::clickEasy() {
    choose(BetweenScenesValues::Difficulty::Easy);
}
void ClickEasyMediumOrHard::clickMedium() {
    choose(BetweenScenesValues::Difficulty::Medium);
}
void ClickEasyMediumOrHard::clickHard() {
    choose(BetweenScenesValues::Difficulty::Hard);
}

void ClickEasyMediumOrHard::choose(BetweenScenesValues::Difficulty difficulty) {
    diffbuttonClick(ljudHolder);
    // Stored ahead of loadScene, so the choice is already in place when the load is requested.
    BetweenScenesValues::choose(difficulty);
    // Hidden before the load starts, so that a second choice cannot be made.
    hide(easyButton);
    hide(mediumButton);
    hide(hardButton);
    hide(backButton);
    show(loadingText);
    if (const char* scene = chosenLevelScene(cellar1Level, cellar2Level, cellar3Level))
        engine::loadScene(scene);
}

ENGINE_COMPONENT(ClickEasyMediumOrHard)

}  // namespace game
