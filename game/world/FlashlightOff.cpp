/*
 * Plays a timed blackout when the player enters the trigger. The trigger handler saves the ambient
 * colour, stops the player and takes a hold on the controls; flickerLight() then runs the dark
 * part and starts LightOn(), which restores the colour, plays one of two endings and hands the
 * controls back. The waits add up to about 5.5 seconds with the boom and 9.2 with the face.
 */
#include "game/world/FlashlightOff.h"

#include "engine/anim/Animation.h"
#include "engine/render/RenderSettings.h"
#include "game/audio/PlaySounds.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/FootStepScript2.h"
#include "game/player/NewJoystickScript.h"
#include "game/state/GameNames.h"
#include "game/state/PlayerControls.h"
#include "game/state/Shown.h"

namespace game {
namespace {

// The ambient colour's alpha is left as the scene had it.
void setAmbient(const engine::Vec3& rgb) {
    const engine::Color now = engine::RenderSettings::ambientColor();
    engine::RenderSettings::setAmbientColor(engine::Color(rgb, now.a));
}

}  // namespace

void FlashlightOff::awake() {
    // Drawn once on awake, so the ending is settled before the trigger fires; LightOn() plays the
    // boom for any number but kFaceEnding.
    number = engine::Random::range(1, 3);
}

void FlashlightOff::cue(void (PlaySounds::*which)()) {
    if (auto* sounds = soundHolder ? soundHolder->getComponent<PlaySounds>() : nullptr)
        (sounds->*which)();
    else
        engine::Log::warning("FlashlightOff: soundHolder has no PlaySounds; the cue is skipped");
}

void FlashlightOff::setMovement(bool on) {
    if (auto* walk = stopMovement ? stopMovement->getComponent<FPSControllerNEW>() : nullptr)
        walk->setEnabled(on);
    else
        engine::Log::warning("FlashlightOff: stopMovement has no FPSControllerNEW");
}

void FlashlightOff::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag(tags::Player)) return;
    // The head bob and the footsteps are stopped through their own references. Either may be unset
    // and is then passed over without a warning, unlike in cue() and setMovement().
    if (auto* anim = animationHolder ? animationHolder->getComponent<engine::Animation>() : nullptr)
        anim->stop(clips::HeadBobAnimation);
    if (auto* steps = soundHolder2 ? soundHolder2->getComponent<FootStepScript2>() : nullptr)
        steps->stopwalk();
    // Must be read before flickerLight() starts, which overwrites the ambient colour with its own.
    const engine::Color before = engine::RenderSettings::ambientColor();
    levelAmbient_ = engine::Vec3(before.r, before.g, before.b);
    setMovement(false);
    setShown(touchArea, false);
    setShown(joystick, false);
    // The hold keeps callbacks given to whenHandedBack(), such as those of a closed dialog, from
    // returning the controls during the blackout.
    PlayerControls::take(*this);
    startSequence(flickerLight());
}

engine::Sequence FlashlightOff::flickerLight() {
    cue(&PlaySounds::flickerLight);
    setAmbient(kDim);
    co_await engine::wait(kFlickerSeconds);
    setAmbient(kWhite);
    co_await engine::wait(kFlickerSeconds);
    setAmbient(kDim);
    co_await engine::wait(kFlickerSeconds);
    // The dark lasts 3.7 seconds in all: one of black alone, then 2.7 more while the button and
    // breath cues play.
    setAmbient(kBlack);
    co_await engine::wait(kBlackSeconds);
    cue(&PlaySounds::lightButton);
    cue(&PlaySounds::VorrelleBreath);
    co_await engine::wait(kBreathSeconds);
    startSequence(LightOn());
}

engine::Sequence FlashlightOff::LightOn() {
    setAmbient(levelAmbient_);
    co_await engine::wait(kLightOnSeconds);
    if (number == kFaceEnding) {
        setShown(face, true);
        cue(&PlaySounds::vorrelleFace);
        co_await engine::wait(kFaceSeconds);
        setShown(face, false);
    } else {
        cue(&PlaySounds::BoomSound);
    }
    // The hold is dropped whatever the result; on false the walk script, touch area and joystick
    // stay off.
    if (PlayerControls::handBack(*this)) {  // not to a player who died meanwhile
        setMovement(true);
        setShown(touchArea, true);
        setShown(joystick, true);
        // A direction held before the lights failed must not walk the player on.
        if (auto* stick =
                joystickScript ? joystickScript->getComponent<NewJoystickScript>() : nullptr)
            stick->resetJoystick();
    }
    // Has to come last, since the running sequence belongs to this object and ends with it.
    engine::destroy(gameObject());
}

ENGINE_COMPONENT(FlashlightOff)

}  // namespace game
