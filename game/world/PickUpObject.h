#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// On the player's object: walking into a "book" collects it.
class PickUpObject : public engine::Component {
  public:
    engine::Ref<engine::GameObject> scriptHolder;  // carries the book Counter
    engine::AudioClipRef pickup;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<PickUpObject>& f) {
        f.field("scriptHolder", &PickUpObject::scriptHolder).field("pickup", &PickUpObject::pickup);
    }
};

}  // namespace game
