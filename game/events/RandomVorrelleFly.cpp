/*
 * Draws in awake, where the other random pickers here wait until start.
 */
#include "game/events/RandomVorrelleFly.h"

#include "game/events/ScareSupport.h"

namespace game {

void RandomVorrelleFly::awake() {
    number = scare::keepOneOf({object1, object2, object3});
}

ENGINE_COMPONENT(RandomVorrelleFly)

}  // namespace game
