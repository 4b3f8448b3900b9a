/*
 * Passes its five objects to keepOneOf, which leaves only the drawn one active.
 */
#include "game/events/RandomObjectPlace.h"

#include "game/events/ScareSupport.h"

namespace game {

void RandomObjectPlace::start() {
    number = scare::keepOneOf({object1, object2, object3, object4, object5});
}

ENGINE_COMPONENT(RandomObjectPlace)

}  // namespace game
