#pragma once
#include "engine/Engine.h"
#include "engine/ui/Button.h"

namespace game {

// The level 2 button: opens the difficulty menu once the level is unlocked, otherwise offers
// the unlock (or says the points do not suffice) over the levels menu.
class Cellar2LevelButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> difficultyMenu;
    engine::Ref<engine::GameObject> ljudHolder;
    engine::Ref<engine::GameObject> levelsMenu;
    engine::Ref<engine::GameObject> gameController;  // carries ClickEasyMediumOrHard
    engine::Ref<engine::GameObject> YouWantToUnlockMenu;
    engine::Ref<engine::GameObject> DontHaveEnoughMenu;
    engine::Ref<engine::Button> level1Button;
    engine::Ref<engine::Button> level2Button;
    engine::Ref<engine::Button> level3Button;
    engine::Ref<engine::Button> backButton;

    void clickCellar2();

    static void describe(engine::Fields<Cellar2LevelButton>& f) {
        using C = Cellar2LevelButton;
        f.field("difficultyMenu", &C::difficultyMenu)
            .field("ljudHolder", &C::ljudHolder)
            .field("levelsMenu", &C::levelsMenu)
            .field("gameController", &C::gameController)
            .field("YouWantToUnlockMenu", &C::YouWantToUnlockMenu)
            .field("DontHaveEnoughMenu", &C::DontHaveEnoughMenu)
            .field("level1Button", &C::level1Button)
            .field("level2Button", &C::level2Button)
            .field("level3Button", &C::level3Button)
            .field("backButton", &C::backButton)
            .op("clickCellar2", &C::clickCellar2);
    }
};

}  // namespace game
