#pragma once
#include "engine/Engine.h"
#include "engine/ui/Button.h"

namespace game {

// Back-to-menu in the options menu: asks whether to leave, preloading an interstitial.
class BackToMenu : public engine::Component {
  public:
    engine::Ref<engine::GameObject> savedValue;  // not used
    engine::Ref<engine::GameObject> AreYouSureText;
    engine::Ref<engine::GameObject> OptionMenu;
    bool buttonClicked = false;  // not used
    engine::Ref<engine::Button> btn1;

    void start() override;

    static void describe(engine::Fields<BackToMenu>& f) {
        f.field("savedValue", &BackToMenu::savedValue)
            .field("AreYouSureText", &BackToMenu::AreYouSureText)
            .field("OptionMenu", &BackToMenu::OptionMenu)
            .field("buttonClicked", &BackToMenu::buttonClicked)
            .field("btn1", &BackToMenu::btn1);
    }

  private:
    void TaskOnClick();
};

}  // namespace game
