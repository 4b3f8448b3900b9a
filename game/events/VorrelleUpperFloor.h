#pragma once
#include "engine/Engine.h"

namespace game {

class NPCMovement;

// The player is on the upper floor: Vorrelle's teleports land at its height from now on.
class VorrelleUpperFloor : public engine::Component {
  public:
    engine::Ref<NPCMovement> vorrelleScript;

    // World height of the upper floor of the level geometry.
    static constexpr float kFloorHeight = -2.152f;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<VorrelleUpperFloor>& f);
};

}  // namespace game
