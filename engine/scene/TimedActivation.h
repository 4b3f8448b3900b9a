#pragma once
// Scene helper: after `delay` game seconds, sets `target` active or inactive, and optionally
// repeats. Handy for set dressing (a light that comes on, a message that goes away).
#include "engine/scene/Registry.h"

namespace engine {

class TimedActivation : public Component {
public:
    Ref<GameObject> target;
    float delay = 1;
    bool activate = true;
    bool repeat = false;  // toggles the target every `delay` seconds
    int timesFired = 0;

    void start() override { startSequence(run()); }
    Sequence run();

    static void describe(Fields<TimedActivation>& f) {
        f.field("target", &TimedActivation::target)
            .field("delay", &TimedActivation::delay)
            .field("activate", &TimedActivation::activate)
            .field("repeat", &TimedActivation::repeat)
            .field("timesFired", &TimedActivation::timesFired);
    }
};

}  // namespace engine
