#pragma once
#include "engine/Engine.h"

namespace game {

// Vorrelle's arm reaches out of the dark; the figure is removed a second later.
class VorrelleArm : public engine::Component {
  public:
    engine::Ref<engine::GameObject> animationHolder;  // plays its default clip
    engine::Ref<engine::GameObject> soundHolder;

    static constexpr double kFigureSeconds = 1;

    void onTriggerEnter(engine::Collider& other) override;
    virtual engine::Sequence reachOut();

    static void describe(engine::Fields<VorrelleArm>& f) {
        f.field("animationHolder", &VorrelleArm::animationHolder)
            .field("soundHolder", &VorrelleArm::soundHolder);
    }
};

}  // namespace game
