/*
 * A trigger whose sequence plays a cue and a clip on two other objects, then removes the figure
 * and itself.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

// A head leans out of a painting, then is gone.
class HeadTavlaTrigger : public engine::Component {
  public:
    engine::Ref<engine::GameObject> animationHolder;
    engine::Ref<engine::GameObject> soundHolder;

    // Handed by name to the animation player on animationHolder.
    static constexpr const char* kClip = "HeadTavla";
    // Counted from the clip's start; a longer clip would be cut short.
    static constexpr double kHeadSeconds = 2;

    void onTriggerEnter(engine::Collider& other) override;
    virtual engine::Sequence showHead();

    static void describe(engine::Fields<HeadTavlaTrigger>& f) {
        f.field("animationHolder", &HeadTavlaTrigger::animationHolder)
            .field("soundHolder", &HeadTavlaTrigger::soundHolder);
    }
};

}  // namespace game
