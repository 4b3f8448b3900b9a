#pragma once
#include "engine/Engine.h"

namespace game {

class NPCMovement;

// A volume below the floor: Vorrelle falling into it is sent back to her teleport area.
class SafeFallScript : public engine::Component {
  public:
    engine::Ref<NPCMovement> vorrelleScript;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<SafeFallScript>& f);
};

}  // namespace game
