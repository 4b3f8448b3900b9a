#pragma once
#include "engine/Engine.h"

namespace game {

// Vorrelle at a door. The trigger goes as soon as it fires; when the trigger is this very
// object, its removal ends the run and the figure stays.
class VorrelleDoor : public engine::Component {
  public:
    engine::Ref<engine::GameObject> animationHolder;  // plays its default clip
    engine::Ref<engine::GameObject> trigger;
    engine::Ref<engine::GameObject> soundHolder;

    static constexpr double kFigureSeconds = 1;

    void onTriggerEnter(engine::Collider& other) override;
    virtual engine::Sequence appear();

    static void describe(engine::Fields<VorrelleDoor>& f) {
        f.field("animationHolder", &VorrelleDoor::animationHolder)
            .field("trigger", &VorrelleDoor::trigger)
            .field("soundHolder", &VorrelleDoor::soundHolder);
    }
};

}  // namespace game
