/*
 * Matches the entering body's tag against two kinds, and for a match plays that clip and removes
 * that figure. The sound is placed at this object, not at the figure being removed.
 */
#include "game/events/ScreamSound.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void ScreamSound::onTriggerEnter(engine::Collider& other) {
    if (scare::entered(other, tags::femaletrigger)) {
        scare::playAtOwnPosition(*this, femaleLjud);
        scare::remove(female);
    }
    if (scare::entered(other, tags::cattrigger)) {
        scare::playAtOwnPosition(*this, catLjud);
        scare::remove(cat);
    }
}

ENGINE_COMPONENT(ScreamSound)

}  // namespace game
