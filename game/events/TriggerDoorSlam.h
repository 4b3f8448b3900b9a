#pragma once
#include "engine/Engine.h"

namespace game {

// A door slams shut behind the player; the head that peeked through it is gone.
class TriggerDoorSlam : public engine::Component {
  public:
    engine::Ref<engine::GameObject> animationHolder;
    engine::Ref<engine::GameObject> soundHolder;
    engine::Ref<engine::GameObject> vorrelleHead;

    static constexpr const char* kClip = "DoorSlam";

    void onTriggerEnter(engine::Collider& other) override;

    static void describe(engine::Fields<TriggerDoorSlam>& f) {
        f.field("animationHolder", &TriggerDoorSlam::animationHolder)
            .field("soundHolder", &TriggerDoorSlam::soundHolder)
            .field("vorrelleHead", &TriggerDoorSlam::vorrelleHead);
    }
};

}  // namespace game
