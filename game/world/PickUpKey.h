#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// On the player's object: walking into a "key" collects it.
class PickUpKey : public engine::Component {
  public:
    engine::Ref<engine::GameObject> scriptHolder;  // carries the CountKey
    engine::AudioClipRef pickup;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<PickUpKey>& f) {
        f.field("scriptHolder", &PickUpKey::scriptHolder).field("pickup", &PickUpKey::pickup);
    }
};

}  // namespace game
