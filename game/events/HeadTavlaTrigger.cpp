#include "game/events/HeadTavlaTrigger.h"

#include "game/events/ScareSupport.h"
#include "game/state/GameNames.h"

namespace game {

void HeadTavlaTrigger::onTriggerEnter(engine::Collider& other) {
    if (scare::entered(other, tags::Player)) startSequence(showHead());
}

engine::Sequence HeadTavlaTrigger::showHead() {
    scare::cue(soundHolder, &PlaySounds::headTavla, "HeadTavlaTrigger");
    scare::playClip(animationHolder, kClip, "HeadTavlaTrigger");
    co_await engine::wait(kHeadSeconds);
    scare::remove(animationHolder);
    // Only now: removing the trigger earlier would end this run before the head goes.
    engine::destroy(gameObject());
}

ENGINE_COMPONENT(HeadTavlaTrigger)

}  // namespace game
