/*
 * Declares a component made of three object references and a describe that lists each under its
 * own name; it overrides no engine callback and has no methods that act on them.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// Carries references that nothing reads; no behaviour.
class StartDifficultyMenu : public engine::Component {
  public:
    engine::Ref<engine::GameObject> difficultyMenu;
    engine::Ref<engine::GameObject> levelMenu;
    engine::Ref<engine::GameObject> whatLevel;

    static void describe(engine::Fields<StartDifficultyMenu>& f) {
        f.field("difficultyMenu", &StartDifficultyMenu::difficultyMenu)
            .field("levelMenu", &StartDifficultyMenu::levelMenu)
            .field("whatLevel", &StartDifficultyMenu::whatLevel);
    }
};

}  // namespace game
