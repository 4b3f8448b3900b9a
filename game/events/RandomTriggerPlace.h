#pragma once
#include "engine/Engine.h"

namespace game {

// Keeps one of three prepared places of a trigger volume (which carries a scare), drawn afresh
// at every level start; the draw goes to the log.
class RandomTriggerPlace : public engine::Component {
  public:
    engine::Ref<engine::GameObject> trigger1, trigger2, trigger3;
    int number = 0;  // the last draw, 1 to 3

    void start() override;

    static void describe(engine::Fields<RandomTriggerPlace>& f) {
        f.field("trigger1", &RandomTriggerPlace::trigger1)
            .field("trigger2", &RandomTriggerPlace::trigger2)
            .field("trigger3", &RandomTriggerPlace::trigger3)
            .field("number", &RandomTriggerPlace::number);
    }
};

}  // namespace game
