/*
 * Waits, sets the target if there is one, counts, then flips the state while repeating.
 */
#include "engine/scene/TimedActivation.h"

namespace engine {

Sequence TimedActivation::run() {
    bool state = activate;
    do {
        co_await wait(delay);
        if (target) target->setActive(state);
        ++timesFired;
        state = !state;
    } while (repeat);
}

ENGINE_COMPONENT(TimedActivation)

}  // namespace engine
