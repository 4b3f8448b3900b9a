#pragma once
#include "engine/Engine.h"

namespace game {

// Removes its own object (the gate); the scene binds destroyGate to an event or a control.
class DestroyGate : public engine::Component {
  public:
    void destroyGate() { engine::destroy(gameObject()); }

    static void describe(engine::Fields<DestroyGate>& f) {
        f.op("destroyGate", &DestroyGate::destroyGate);
    }
};

}  // namespace game
