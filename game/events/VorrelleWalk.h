#pragma once
#include "engine/Engine.h"

namespace game {

// A figure of Vorrelle walks past; it is removed two seconds later.
class VorrelleWalk : public engine::Component {
  public:
    engine::Ref<engine::GameObject> animationHolder;
    engine::Ref<engine::GameObject> soundHolder;

    static constexpr const char* kClip = "VorrelleWalk";
    static constexpr double kFigureSeconds = 2;

    void onTriggerEnter(engine::Collider& other) override;
    virtual engine::Sequence walkPast();

    static void describe(engine::Fields<VorrelleWalk>& f) {
        f.field("animationHolder", &VorrelleWalk::animationHolder)
            .field("soundHolder", &VorrelleWalk::soundHolder);
    }
};

}  // namespace game
