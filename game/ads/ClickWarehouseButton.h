/*
 * Declares a component made of four object references and describe(), which lists each of them
 * under its member name. The text keys and member pointers are paired by hand, so renaming a
 * member has to touch both.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// Carries references that nothing reads; no behaviour.
class ClickWarehouseButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> difficultyMenu;
    engine::Ref<engine::GameObject> levelMenu;
    engine::Ref<engine::GameObject> whatLevel;
    engine::Ref<engine::GameObject> ljudHolder;

    static void describe(engine::Fields<ClickWarehouseButton>& f) {
        f.field("difficultyMenu", &ClickWarehouseButton::difficultyMenu)
            .field("levelMenu", &ClickWarehouseButton::levelMenu)
            .field("whatLevel", &ClickWarehouseButton::whatLevel)
            .field("ljudHolder", &ClickWarehouseButton::ljudHolder);
    }
};

}  // namespace game
