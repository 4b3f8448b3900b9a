#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// Screams of a woman and a cat when their trigger bodies pass; both kinds are tested on every
// entry, and each can scream again later.
class ScreamSound : public engine::Component {
  public:
    engine::AudioClipRef femaleLjud;
    engine::AudioClipRef catLjud;
    engine::Ref<engine::GameObject> female;
    engine::Ref<engine::GameObject> cat;

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<ScreamSound>& f) {
        f.field("femaleLjud", &ScreamSound::femaleLjud)
            .field("catLjud", &ScreamSound::catLjud)
            .field("female", &ScreamSound::female)
            .field("cat", &ScreamSound::cat);
    }
};

}  // namespace game
