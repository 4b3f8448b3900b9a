#pragma once
#include "engine/Engine.h"

namespace game {

// On the player's object: the locked-gate message shows while a "Gate" zone is entered and goes
// when one is left.
class GateIsClosedText : public engine::Component {
  public:
    engine::Ref<engine::GameObject> gateIsLockedText;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    static void describe(engine::Fields<GateIsClosedText>& f) {
        f.field("gateIsLockedText", &GateIsClosedText::gateIsLockedText);
    }
};

}  // namespace game
