/*
 * Holds three object references and lists them for the engine; no method here acts on them.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// Carries an older options menu's objects; no behaviour.
class CloseOptionMenu : public engine::Component {
  public:
    engine::Ref<engine::GameObject> optionMenu;
    engine::Ref<engine::GameObject> joystick;
    engine::Ref<engine::GameObject> savedValue;

    // Registers each reference under its own member name; the string does not change with the
    // member.
    static void describe(engine::Fields<CloseOptionMenu>& f) {
        f.field("optionMenu", &CloseOptionMenu::optionMenu)
            .field("joystick", &CloseOptionMenu::joystick)
            .field("savedValue", &CloseOptionMenu::savedValue);
    }
};

}  // namespace game
