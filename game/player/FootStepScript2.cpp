/*
 * The isWalking flag, set from outside, decides what happens here: walk() starts the head bob only
 * while it is true, and step() either plays one randomly chosen clip or stops both sound and bob.
 */
#include "game/player/FootStepScript2.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "game/state/GameNames.h"

namespace game {
using engine::Animation;
using engine::AudioSource;

void FootStepScript2::walk() {
    if (!isWalking) return;
    // A clip that is already playing carries on where it is.
    if (auto* anim = headBob ? headBob->getComponent<Animation>() : nullptr)
        anim->play(clips::HeadBobAnimation);
}

void FootStepScript2::stopwalk() {
    stopSound();
    stopHeadBob();
}

// When walking ends, the bob runs on until the next footfall reaches this method, unless
// stopwalk() is called first.
void FootStepScript2::step() {
    if (!isWalking) {
        stopSound();
        stopHeadBob();
        return;
    }
    // With no clips, range(0, 0) could give no valid index.
    if (footstepConcrete.empty()) return;
    const auto& clip = footstepConcrete[static_cast<size_t>(
        engine::Random::range(0, static_cast<int>(footstepConcrete.size())))];
    if (auto* source = getComponent<AudioSource>()) source->playOneShot(clip, 1.0f);
}

void FootStepScript2::stopHeadBob() {
    if (auto* anim = headBob ? headBob->getComponent<Animation>() : nullptr)
        anim->stop(clips::HeadBobAnimation);
}

void FootStepScript2::stopSound() {
    if (auto* source = getComponent<AudioSource>()) source->stop();
}

ENGINE_COMPONENT(FootStepScript2)

}  // namespace game
