#pragma once
#include "engine/Engine.h"
#include "engine/ui/Button.h"

namespace game {

// The in-level options button: freezes the game and opens the options menu.
class clickOptionButtonIG : public engine::Component {
  public:
    engine::Ref<engine::GameObject> optionMenu;
    engine::Ref<engine::GameObject> optionButton;
    engine::Ref<engine::GameObject> joystick;
    engine::Ref<engine::Button> btn1;  // the options button

    void start() override;

    static void describe(engine::Fields<clickOptionButtonIG>& f) {
        f.field("optionMenu", &clickOptionButtonIG::optionMenu)
            .field("optionButton", &clickOptionButtonIG::optionButton)
            .field("joystick", &clickOptionButtonIG::joystick)
            .field("btn1", &clickOptionButtonIG::btn1);
    }

  private:
    void TaskOnClick();
};

}  // namespace game
