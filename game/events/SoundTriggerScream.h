#pragma once
#include "engine/Engine.h"

namespace game {

// Vorrelle screams once; the trigger goes two seconds later.
class SoundTriggerScream : public engine::Component {
  public:
    engine::Ref<engine::GameObject> soundHolder;
    bool soundOn = false;  // the scream has played

    static constexpr double kRemoveSeconds = 2;

    void onTriggerEnter(engine::Collider& other) override;
    virtual engine::Sequence scream();

    static void describe(engine::Fields<SoundTriggerScream>& f) {
        f.field("soundHolder", &SoundTriggerScream::soundHolder)
            .field("soundOn", &SoundTriggerScream::soundOn);
    }
};

}  // namespace game
