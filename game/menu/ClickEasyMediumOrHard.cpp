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
    BetweenScenesValues::choose(difficulty);
    // Hidden before the load starts, so that a second choice cannot be made.
    hide(easyButton);
    hide(mediumButton);
    hide(hardButton);
    hide(backButton);
    hide(loadFailedText);
    show(loadingText);
    if (const char* scene = chosenLevelScene(cellar1Level, cellar2Level, cellar3Level)) {
        engine::loadScene(scene);
        startSequence(checkLoaded(scene));
    }
}

engine::Sequence ClickEasyMediumOrHard::checkLoaded(std::string scene) {
    // A load takes effect at the end of a frame, and this menu goes with it: still being here
    // once no load is pending means it failed.
    do {
        co_await engine::nextFrame();
    } while (engine::World::current() && engine::World::current()->hasPendingScene());
    engine::Log::warning("ClickEasyMediumOrHard: the level \"", scene,
                         "\" could not be loaded; the difficulty menu is back");
    BetweenScenesValues::choose(BetweenScenesValues::Difficulty::None);
    hide(loadingText);
    show(easyButton);
    show(mediumButton);
    show(hardButton);
    show(backButton);
    show(loadFailedText);
    co_await engine::waitUnscaled(kNoticeSeconds);
    hide(loadFailedText);
}

ENGINE_COMPONENT(ClickEasyMediumOrHard)

}  // namespace game
