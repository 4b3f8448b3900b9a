/*
 * Declares a click handler and the three references it works on: one panel to hide, one to show
 * and the sound holder.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// Back in the levels menu.
class ClickBackButton2 : public engine::Component {
  public:
    // Either panel may be unset: hide and show skip an empty reference.
    engine::Ref<engine::GameObject> LevelsMenu;
    engine::Ref<engine::GameObject> Menu;
    engine::Ref<engine::GameObject> ljudHolder;

    void clickBackButton1();

    static void describe(engine::Fields<ClickBackButton2>& f) {
        f.field("LevelsMenu", &ClickBackButton2::LevelsMenu)
            .field("Menu", &ClickBackButton2::Menu)
            .field("ljudHolder", &ClickBackButton2::ljudHolder)
            .op("clickBackButton1", &ClickBackButton2::clickBackButton1);
    }
};

}  // namespace game
