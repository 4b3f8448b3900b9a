#pragma once
#include "engine/Engine.h"

namespace game {

class NPCMovement;

// Switches the roaming Vorrelle off and sends her away, on every entry.
class VorrelleStopScript : public engine::Component {
  public:
    engine::Ref<engine::GameObject> vorrelleActive;
    engine::Ref<NPCMovement> vorrelleScript;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<VorrelleStopScript>& f);
};

}  // namespace game
