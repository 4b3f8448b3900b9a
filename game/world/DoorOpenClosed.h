#pragma once
#include "engine/Engine.h"

namespace game {

// On a door: once its opening clip starts, the door leaves the interaction (tag "Untagged")
// and the player may pass through it while it swings.
class DoorOpenClosed : public engine::Component {
  public:
    bool doorOpen = false;    // never cleared
    bool DoorMoving = false;  // from the start of the clip until kMovingSeconds later

    static constexpr double kMovingSeconds = 2.0;

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    engine::Sequence timerDooropen();

    static void describe(engine::Fields<DoorOpenClosed>& f) {
        f.field("doorOpen", &DoorOpenClosed::doorOpen)
            .field("DoorMoving", &DoorOpenClosed::DoorMoving)
            .op("timerDooropen", &DoorOpenClosed::timerDooropen);
    }
};

}  // namespace game
