/*
 * Polls the animation each frame until either opening clip is playing, then latches and untags the
 * door, which ends the polling work.
 */
#include "game/world/GardeDoorOpen.h"

#include "engine/anim/Animation.h"
#include "game/state/GameNames.h"

namespace game {

void GardeDoorOpen::update() {
    if (doorOpen) return;
    auto* anim = getComponent<engine::Animation>();
    if (!anim || !(anim->isPlaying("openH") || anim->isPlaying("openV"))) return;
    doorOpen = true;
    gameObject().setTag(tags::Untagged);
}

ENGINE_COMPONENT(GardeDoorOpen)

}  // namespace game
