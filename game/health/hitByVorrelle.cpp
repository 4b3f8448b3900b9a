/*
 * Turns a strike by the flying head into damage, a fall and a timed loss of control.
 * onTriggerEnter does all the immediate work and starts startAgain, which plays the landing,
 * waits, and restores the controls only if PlayerControls agrees. Both work on the PlayerHealth
 * found on stopMovement: the strike lowers its values, and the sequence ends by setting the flag
 * that lets them recover.
 */
#include "game/health/hitByVorrelle.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/audio/PlaySounds.h"
#include "game/health/PlayerHealth.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/NewJoystickScript.h"
#include "game/state/GameNames.h"
#include "game/state/PlayerControls.h"
#include "game/state/Shown.h"

namespace game {
namespace {

// Gives null, with a warning, when the holder or its PlaySounds is missing, so callers must test
// the result.
PlaySounds* sounds(const engine::Ref<engine::GameObject>& holder) {
    auto* s = holder ? holder->getComponent<PlaySounds>() : nullptr;
    if (!s)
        engine::Log::warning("hitByVorrelle: soundHolder has no PlaySounds; the cue is skipped");
    return s;
}

}  // namespace

void hitByVorrelle::start() {
    playerStop = engine::find(objects::MainCamera);
    playerStopscript = playerStop ? playerStop->getComponent("CameraFollowExample") : nullptr;
}

void hitByVorrelle::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag(tags::flyHead)) return;
    // After death or the end of the level a strike changes nothing.
    if (PlayerControls::outcome() != PlayerControls::Outcome::None) return;
    if (auto* anim = animHolder ? animHolder->getComponent<engine::Animation>() : nullptr) {
        anim->stop(clips::HeadBobAnimation);
        anim->play(kFallClip);
    }
    PlayerHealth* health = stopMovement ? stopMovement->getComponent<PlayerHealth>() : nullptr;
    if (health) {
        // Both values drop together, so the overlay follows the damage: from 100, one strike
        // leaves 50 and a second without recovery leaves 0, where PlayerHealth starts the death.
        health->health -= kDamage;
        health->Tempohealth -= kDamage;
    } else {
        engine::Log::warning("hitByVorrelle: stopMovement has no PlayerHealth; no damage is done");
    }
    if (bloodScreenVorrelle) bloodScreenVorrelle->crossFadeAlpha(1, kFlashInSeconds, false);
    // This raises the colour alpha of the image PlayerHealth refers to, while the flash above runs
    // a timed fade through this component's own reference.
    if (health && health->bloodScreenVorrelle) health->bloodScreenVorrelle->color.a += kOverlayRise;

    if (auto* walk = stopMovement ? stopMovement->getComponent<FPSControllerNEW>() : nullptr)
        walk->setEnabled(false);
    for (auto* o : {&stopVorrelle, &swipeArea, &joystick, &optionButton}) setShown(*o, false);
    if (playerStopscript) playerStopscript->setEnabled(false);
    PlayerControls::take(*this);

    if (auto* s = sounds(soundHolder)) s->hitByVorrelle();
    startSequence(startAgain());
}

engine::Sequence hitByVorrelle::startAgain() {
    // Counted from the strike, the landing comes at 1 s, the flash has faded by 5 s and the
    // controls return at 8 s.
    co_await engine::wait(kFallSeconds);
    if (auto* s = sounds(soundHolder)) s->fallGround();
    if (bloodScreenVorrelle) bloodScreenVorrelle->crossFadeAlpha(0, kFlashOutSeconds, false);

    co_await engine::wait(kRecoverSeconds);
    // Comes before every restoring step, so a refusal leaves the player locked and the recovery
    // flag unset.
    if (!PlayerControls::handBack(*this)) co_return;  // the player died meanwhile
    if (auto* walk = stopMovement ? stopMovement->getComponent<FPSControllerNEW>() : nullptr)
        walk->setEnabled(true);
    setShown(stopVorrelle, true);
    setShown(swipeArea, true);
    if (auto* stick = joystickScript ? joystickScript->getComponent<NewJoystickScript>() : nullptr)
        stick->resetJoystick();
    setShown(joystick, true);
    setShown(optionButton, true);
    if (playerStopscript) playerStopscript->setEnabled(true);
    // The health recovers from here on, every frame.
    if (auto* health = stopMovement ? stopMovement->getComponent<PlayerHealth>() : nullptr)
        health->vorrelleInActive = true;
}

ENGINE_COMPONENT(hitByVorrelle)

}  // namespace game
