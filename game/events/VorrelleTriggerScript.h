#pragma once
#include "engine/Engine.h"

namespace game {

// Vorrelle's head shows for three seconds; then the head and the trigger are hidden.
class VorrelleTriggerScript : public engine::Component {
  public:
    engine::Ref<engine::GameObject> animationHolder;  // the head, inactive in the scene
    engine::Ref<engine::GameObject> trigger;

    static constexpr const char* kClip = "VorrelleHeadAnim2";
    static constexpr double kHeadSeconds = 3;

    void onTriggerEnter(engine::Collider& other) override;
    virtual engine::Sequence showHead();

    static void describe(engine::Fields<VorrelleTriggerScript>& f) {
        f.field("animationHolder", &VorrelleTriggerScript::animationHolder)
            .field("trigger", &VorrelleTriggerScript::trigger);
    }
};

}  // namespace game
