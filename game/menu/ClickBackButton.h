/*
 * Holds four object references and lists them for the engine; no method here reads or changes the
 * objects.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// Carries the menus of an older back button; no behaviour.
class ClickBackButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> difficultyMenu;
    engine::Ref<engine::GameObject> levelMenu;
    engine::Ref<engine::GameObject> whatLevel;
    engine::Ref<engine::GameObject> ljudHolder;

    // Each string equals its member's name but is separate from it, so renaming a member leaves
    // the string as it was.
    static void describe(engine::Fields<ClickBackButton>& f) {
        f.field("difficultyMenu", &ClickBackButton::difficultyMenu)
            .field("levelMenu", &ClickBackButton::levelMenu)
            .field("whatLevel", &ClickBackButton::whatLevel)
            .field("ljudHolder", &ClickBackButton::ljudHolder);
    }
};

}  // namespace game
