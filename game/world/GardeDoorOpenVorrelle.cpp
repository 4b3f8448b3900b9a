/*
 * Polls the animation until one of two opening clips plays, then latches and untags the door;
 * "openV" also starts a delayed sequence that reveals the head and plays its sound.
 */
#include "game/world/GardeDoorOpenVorrelle.h"

#include "engine/anim/Animation.h"
#include "game/audio/PlaySounds.h"
#include "game/state/GameNames.h"
#include "game/world/WorldSwitches.h"

namespace game {

void GardeDoorOpenVorrelle::update() {
    if (doorOpen) return;
    auto* anim = getComponent<engine::Animation>();
    if (!anim) return;
    // Tested first, so "openH" wins if both clips are playing, and no head appears.
    if (anim->isPlaying("openH")) {
        doorOpen = true;
        gameObject().setTag(tags::Untagged);
    } else if (anim->isPlaying("openV")) {
        startSequence(headFly());
        doorOpen = true;
        gameObject().setTag(tags::Untagged);
    }
}

engine::Sequence GardeDoorOpenVorrelle::headFly() {
    co_await engine::wait(kHeadDelay);
    setShown(vorrelle, true);
    if (auto* sounds = soundHolder ? soundHolder->getComponent<PlaySounds>() : nullptr)
        sounds->HeadGarde();
    else
        engine::Log::warning("GardeDoorOpenVorrelle: soundHolder has no PlaySounds");
}

ENGINE_COMPONENT(GardeDoorOpenVorrelle)

}  // namespace game
