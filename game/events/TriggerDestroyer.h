#pragma once
#include "engine/Engine.h"

namespace game {

// Removes another trigger once the player has passed here (a scare that must not fire late).
class TriggerDestroyer : public engine::Component {
  public:
    engine::Ref<engine::GameObject> trigger;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<TriggerDestroyer>& f) {
        f.field("trigger", &TriggerDestroyer::trigger);
    }
};

}  // namespace game
