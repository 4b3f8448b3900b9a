/*
 * Turns contact reports into a surface and the surface into a running sound. awake() subscribes to
 * the character controller, onControllerHit() keeps the last known surface in three flags, and
 * walk() reads them. Because walkingSand and walkingTrappa remember which clip was started,
 * repeated calls to walk() do not restart it; stopwalk() clears both, so the next walk() starts a
 * clip again.
 */
#include "game/player/Footsteps.h"

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "game/state/GameNames.h"

namespace game {
using engine::Animation;
using engine::AudioSource;

void Footsteps::awake() {
    auto* cc = getComponent<engine::CharacterController>();
    if (!cc) {
        engine::Log::warning("Footsteps on ", gameObject().path(),
                             " has no CharacterController: no surface is known");
        return;
    }
    // The controller outlives nothing in particular: the listener checks that we still exist.
    cc->hitListeners.push_back(
        [self = engine::Ref<Footsteps>(this)](const engine::ControllerHit& hit) {
            if (Footsteps* f = self.get()) f->onControllerHit(hit);
        });
}

void Footsteps::onControllerHit(const engine::ControllerHit& hit) {
    if (!hit.gameObject) return;
    const std::string& name = hit.gameObject->name();
    // Other names leave the flags alone, so brushing against a prop while on Terrain keeps the
    // grass surface. A known name sets exactly one flag.
    if (name == objects::House || name == objects::Terrain || name == objects::Trappa) {
        woodWalk = name == objects::House;
        grassWalk = name == objects::Terrain;
        concreteWalk = name == objects::Trappa;
    }
}

void Footsteps::startClip(const engine::AudioClipRef& clip) {
    if (auto* source = getComponent<AudioSource>()) {
        source->clip = clip;
        source->play();
    }
}

void Footsteps::walk() {
    if (auto* anim = animationHolder ? animationHolder->getComponent<Animation>() : nullptr)
        anim->play(clips::HeadBobAnimation);
    isWalking = true;
    if (grassWalk) {
        // Forgetting the other surface's clip lets it start again on return: walking over Terrain,
        // Trappa and Terrain starts three clips.
        walkingTrappa = false;
        if (!walkingSand) {
            startClip(footstepGrass);
            walkingSand = true;
        }
    } else if (concreteWalk) {
        walkingSand = false;
        if (!walkingTrappa) {
            startClip(footstepConcrete);
            walkingTrappa = true;
        }
    }
}

void Footsteps::stopwalk() {
    walkingSand = walkingTrappa = isWalking = false;
    if (auto* anim = animationHolder ? animationHolder->getComponent<Animation>() : nullptr)
        anim->stop(clips::HeadBobAnimation);
    if (auto* source = getComponent<AudioSource>()) source->stop();
}

ENGINE_COMPONENT(Footsteps)

}  // namespace game
