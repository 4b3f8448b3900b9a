/*
 * Plays the bang when the player enters, then destroys its own object, so it cannot fire a second
 * time.
 */
#include "game/events/TriggerBang.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void TriggerBang::onTriggerEnter(engine::Collider& other) {
    if (!scare::entered(other, tags::Player)) return;
    scare::cue(soundHolder, &PlaySounds::bangLjud, "TriggerBang");
    engine::destroy(gameObject());
}

ENGINE_COMPONENT(TriggerBang)

}  // namespace game
