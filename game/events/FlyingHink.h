/*
 * Ties a trigger volume to two other objects, one to animate and one to sound.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// Sends a bucket flying at the player.
class FlyingHink : public engine::Component {
  public:
    engine::Ref<engine::GameObject> animationHolder;
    // Must carry a PlaySounds, or the cue is skipped with a warning.
    engine::Ref<engine::GameObject> soundHolder;

    static constexpr const char* kClip = "FlyingHink";

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<FlyingHink>& f) {
        f.field("animationHolder", &FlyingHink::animationHolder)
            .field("soundHolder", &FlyingHink::soundHolder);
    }
};

}  // namespace game
