#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// The hanging girl swings into view: her sound where this object stands, then her figure's
// clip; the figure is removed two seconds later. Reacts to the rope's "girlhang" body.
class GirlSee : public engine::Component {
  public:
    engine::AudioClipRef girlLjud;
    engine::Ref<engine::GameObject> animationHolder;

    static constexpr const char* kClip = "GirlSee";
    static constexpr double kFigureSeconds = 2;

    void onTriggerEnter(engine::Collider& other) override;
    virtual engine::Sequence seeGirl();

    static void describe(engine::Fields<GirlSee>& f) {
        f.field("girlLjud", &GirlSee::girlLjud).field("animationHolder", &GirlSee::animationHolder);
    }
};

}  // namespace game
