/*
 * Holds three object references and lists them for the engine; no method here acts on them.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// Carries an older options menu's objects; no behaviour.
class OptionButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> optionMenu;
    engine::Ref<engine::GameObject> sensitivityData;
    engine::Ref<engine::GameObject> joystick;

    // Registers each reference under its own member name; the string does not change with the
    // member.
    static void describe(engine::Fields<OptionButton>& f) {
        f.field("optionMenu", &OptionButton::optionMenu)
            .field("sensitivityData", &OptionButton::sensitivityData)
            .field("joystick", &OptionButton::joystick);
    }
};

}  // namespace game
