/*
 * Declares a click handler that steps back one panel, with the two panels and the sound holder it
 * needs.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// Back in the difficulty menu.
class ClickBackButton3 : public engine::Component {
  public:
    // Hidden by the handler before levelsMenu is shown; an empty reference is skipped, and the
    // other panel still switches.
    engine::Ref<engine::GameObject> difficultyMenu;
    engine::Ref<engine::GameObject> levelsMenu;
    engine::Ref<engine::GameObject> ljudHolder;

    void clickBackButton2();

    static void describe(engine::Fields<ClickBackButton3>& f) {
        f.field("difficultyMenu", &ClickBackButton3::difficultyMenu)
            .field("levelsMenu", &ClickBackButton3::levelsMenu)
            .field("ljudHolder", &ClickBackButton3::ljudHolder)
            .op("clickBackButton2", &ClickBackButton3::clickBackButton2);
    }
};

}  // namespace game
