#pragma once
#include "engine/Engine.h"
#include "game/state/BetweenScenesValues.h"

namespace game {

// The difficulty menu: a difficulty button stores the difficulty and loads the level that the
// level buttons chose. A level that cannot be loaded never strands the player: the menu is still
// there a frame later, so it says so, forgets the difficulty and gives the buttons back.
class ClickEasyMediumOrHard : public engine::Component {
  public:
    engine::Ref<engine::GameObject> difficultyHolder;  // not used
    engine::Ref<engine::GameObject> hardButton;
    engine::Ref<engine::GameObject> easyButton;
    engine::Ref<engine::GameObject> mediumButton;
    engine::Ref<engine::GameObject> backButton;
    engine::Ref<engine::GameObject> ljudHolder;
    engine::Ref<engine::GameObject> loadingText;
    engine::Ref<engine::GameObject> loadFailedText;  // the notice shown when a level fails to load
    bool cellar1Level = false;
    bool cellar2Level = false;
    bool cellar3Level = false;

    void clickEasy();
    void clickMedium();
    void clickHard();

    static void describe(engine::Fields<ClickEasyMediumOrHard>& f) {
        using C = ClickEasyMediumOrHard;
        f.field("difficultyHolder", &C::difficultyHolder)
            .field("hardButton", &C::hardButton)
            .field("easyButton", &C::easyButton)
            .field("mediumButton", &C::mediumButton)
            .field("backButton", &C::backButton)
            .field("ljudHolder", &C::ljudHolder)
            .field("loadingText", &C::loadingText)
            .field("loadFailedText", &C::loadFailedText)
            .field("cellar1Level", &C::cellar1Level)
            .field("cellar2Level", &C::cellar2Level)
            .field("cellar3Level", &C::cellar3Level)
            .op("clickEasy", &C::clickEasy)
            .op("clickMedium", &C::clickMedium)
            .op("clickHard", &C::clickHard);
    }

    static constexpr double kNoticeSeconds = 4.0;

  private:
    void choose(BetweenScenesValues::Difficulty difficulty);
    engine::Sequence checkLoaded(std::string scene);
};

// The level scene named by three level flags, tested in the order 1, 2, 3; null when none is set.
const char* chosenLevelScene(bool cellar1Level, bool cellar2Level, bool cellar3Level);

}  // namespace game
