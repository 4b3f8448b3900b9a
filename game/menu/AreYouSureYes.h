#pragma once
#include "engine/Engine.h"
#include "engine/ui/Button.h"

namespace game {

// Yes on the are-you-sure panel: saves the sensitivity and leaves for the menu.
class AreYouSureYes : public engine::Component {
  public:
    engine::Ref<engine::GameObject> savedValue;      // carries saveSensitivityData
    engine::Ref<engine::GameObject> gameController;  // carries PlayAds
    bool buttonClicked = false;                      // not used
    engine::Ref<engine::Button> btn1;

    void start() override;

    static void describe(engine::Fields<AreYouSureYes>& f) {
        f.field("savedValue", &AreYouSureYes::savedValue)
            .field("gameController", &AreYouSureYes::gameController)
            .field("buttonClicked", &AreYouSureYes::buttonClicked)
            .field("btn1", &AreYouSureYes::btn1);
    }

  private:
    void TaskOnClick();
};

}  // namespace game
