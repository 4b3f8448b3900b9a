#pragma once
#include "engine/Engine.h"
#include "engine/ui/Button.h"

namespace game {

// The in-level options button: freezes and silences the game and opens the options menu.
class clickOptionButtonIG : public engine::Component {
  public:
    engine::Ref<engine::GameObject> optionMenu;
    engine::Ref<engine::GameObject> optionButton;
    engine::Ref<engine::GameObject> joystick;
    engine::Ref<engine::Button> btn1;  // the options button

    void awake() override;
    void start() override;
    void onDestroy() override;
    void OnApplicationPause(bool paused);

    static void describe(engine::Fields<clickOptionButtonIG>& f) {
        f.field("optionMenu", &clickOptionButtonIG::optionMenu)
            .field("optionButton", &clickOptionButtonIG::optionButton)
            .field("joystick", &clickOptionButtonIG::joystick)
            .field("btn1", &clickOptionButtonIG::btn1)
            .op("OnApplicationPause", &clickOptionButtonIG::OnApplicationPause);
    }

  private:
    void TaskOnClick();
    int pauseListener_ = 0;
};

}  // namespace game
