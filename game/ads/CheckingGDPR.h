#pragma once
#include "engine/Engine.h"

namespace game {

// The consent question: asked at start until it has been answered once.
class CheckingGDPR : public engine::Component {
  public:
    engine::Ref<engine::GameObject> GDPRmenu;     // the consent panel
    engine::Ref<engine::GameObject> menuButtons;  // the main menu panel

    void start() override;
    void AcceptGdprButton() { answer(true); }
    void RejectGdprButton() { answer(false); }

    static void describe(engine::Fields<CheckingGDPR>& f) {
        f.field("GDPRmenu", &CheckingGDPR::GDPRmenu)
            .field("menuButtons", &CheckingGDPR::menuButtons)
            .op("AcceptGdprButton", &CheckingGDPR::AcceptGdprButton)
            .op("RejectGdprButton", &CheckingGDPR::RejectGdprButton);
    }

  private:
    void answer(bool consent);
};

}  // namespace game
