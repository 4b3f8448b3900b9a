#pragma once
#include "engine/Engine.h"

namespace game {

// The level 1 button: level 1 is always open.
class Cellar1LevelsButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> difficultyMenu;
    engine::Ref<engine::GameObject> ljudHolder;
    engine::Ref<engine::GameObject> levelsMenu;
    engine::Ref<engine::GameObject> gameController;  // carries ClickEasyMediumOrHard

    void clickCellar1();

    static void describe(engine::Fields<Cellar1LevelsButton>& f) {
        f.field("difficultyMenu", &Cellar1LevelsButton::difficultyMenu)
            .field("ljudHolder", &Cellar1LevelsButton::ljudHolder)
            .field("levelsMenu", &Cellar1LevelsButton::levelsMenu)
            .field("gameController", &Cellar1LevelsButton::gameController)
            .op("clickCellar1", &Cellar1LevelsButton::clickCellar1);
    }
};

// Writes which level the difficulty buttons start into the ClickEasyMediumOrHard on `holder`.
void chooseLevel(const engine::Ref<engine::GameObject>& holder, int level, const char* who);

}  // namespace game
