/*
 * Hands its three objects to keepOneOf and stores the number drawn.
 */
#include "game/events/RandomFaceScare.h"

#include "game/events/ScareSupport.h"

namespace game {

void RandomFaceScare::start() {
    number = scare::keepOneOf({face1, face2, face3});
}

ENGINE_COMPONENT(RandomFaceScare)

}  // namespace game
