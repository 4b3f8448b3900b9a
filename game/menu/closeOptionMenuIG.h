#pragma once
#include "engine/Engine.h"
#include "engine/ui/Button.h"

namespace game {

// Closes the in-level options menu: the game runs and sounds again, the sensitivity is saved and
// the joystick comes back centred, unless a sequence still holds the controls.
class closeOptionMenuIG : public engine::Component {
  public:
    engine::Ref<engine::GameObject> optionMenu;
    engine::Ref<engine::GameObject> optionButton;
    engine::Ref<engine::GameObject> joystick;
    engine::Ref<engine::GameObject> joystickReset;  // carries NewJoystickScript
    engine::Ref<engine::GameObject> savedValue;     // carries saveSensitivityData
    engine::Ref<engine::Button> btn1;               // the close button

    void start() override;

    static void describe(engine::Fields<closeOptionMenuIG>& f) {
        f.field("optionMenu", &closeOptionMenuIG::optionMenu)
            .field("optionButton", &closeOptionMenuIG::optionButton)
            .field("joystick", &closeOptionMenuIG::joystick)
            .field("joystickReset", &closeOptionMenuIG::joystickReset)
            .field("savedValue", &closeOptionMenuIG::savedValue)
            .field("btn1", &closeOptionMenuIG::btn1);
    }

  private:
    void TaskOnClick();
};

// SaveData on the saveSensitivityData of `holder`.
void saveSensitivity(const engine::Ref<engine::GameObject>& holder, const char* who);

}  // namespace game
