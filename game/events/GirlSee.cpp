/*
 * Entry of the tagged body starts the sound and the clip together, and a sequence later clears the
 * figure away.
 */
#include "game/events/GirlSee.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void GirlSee::onTriggerEnter(engine::Collider& other) {
    if (scare::entered(other, tags::girlhang)) startSequence(seeGirl());
}

engine::Sequence GirlSee::seeGirl() {
    scare::playAtOwnPosition(*this, girlLjud);
    scare::playClip(animationHolder, kClip, "GirlSee");
    co_await engine::wait(kFigureSeconds);
    // Removes the figure alone; this object stays.
    scare::remove(animationHolder);
}

ENGINE_COMPONENT(GirlSee)

}  // namespace game
