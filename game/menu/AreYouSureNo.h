#pragma once
#include "engine/Engine.h"
#include "engine/ui/Button.h"

namespace game {

// No on the are-you-sure panel: back to the options menu.
class AreYouSureNo : public engine::Component {
  public:
    engine::Ref<engine::GameObject> AreYouSureText;
    engine::Ref<engine::GameObject> OptionMenu;
    bool buttonClicked = false;  // not used
    engine::Ref<engine::Button> btn1;

    void start() override;

    static void describe(engine::Fields<AreYouSureNo>& f) {
        f.field("AreYouSureText", &AreYouSureNo::AreYouSureText)
            .field("OptionMenu", &AreYouSureNo::OptionMenu)
            .field("buttonClicked", &AreYouSureNo::buttonClicked)
            .field("btn1", &AreYouSureNo::btn1);
    }

  private:
    void TaskOnClick();
};

}  // namespace game
