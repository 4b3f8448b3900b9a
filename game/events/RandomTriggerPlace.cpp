/*
 * Makes the draw and applies it in two separate steps, where keepOneOf would do both, to log the
 * number in between.
 */
#include "game/events/RandomTriggerPlace.h"

#include "game/events/ScareSupport.h"

namespace game {

void RandomTriggerPlace::start() {
    const std::vector<engine::Ref<engine::GameObject>> variants{trigger1, trigger2, trigger3};
    number = scare::drawVariant(static_cast<int>(variants.size()));
    engine::Log::info(number);
    scare::keepOnly(variants, number);
}

ENGINE_COMPONENT(RandomTriggerPlace)

}  // namespace game
