/*
 * A reusable trigger component with two separate links, vorrelleActive and vorrelleVisible, which
 * are switched on together; it keeps no state of its own between one entry and the next.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// Switches the roaming Vorrelle on, on every entry.
class VorrelleStartScript : public engine::Component {
  public:
    engine::Ref<engine::GameObject> vorrelleVisible;
    engine::Ref<engine::GameObject> vorrelleActive;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<VorrelleStartScript>& f) {
        f.field("vorrelleVisible", &VorrelleStartScript::vorrelleVisible)
            .field("vorrelleActive", &VorrelleStartScript::vorrelleActive);
    }
};

}  // namespace game
