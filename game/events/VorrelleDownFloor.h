#pragma once
#include "engine/Engine.h"

namespace game {

class NPCMovement;

// The player is on the lower floor: Vorrelle's teleports land at its height from now on.
class VorrelleDownFloor : public engine::Component {
  public:
    engine::Ref<NPCMovement> vorrelleScript;

    // World height of the lower floor of the level geometry.
    static constexpr float kFloorHeight = -5.836f;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<VorrelleDownFloor>& f);
};

}  // namespace game
