/*
 * Keeps the player's health, shows its loss on a blood overlay and runs the death scene. Two
 * counters work side by side: `health` decides death, while `Tempohealth` drives the overlay and
 * the recovery. A hit lowers only the first, the drain lowers both, and recovery raises
 * Tempohealth until it is full, then fills health in one step. update() settles the full state and
 * starts playerDead(), which takes the controls away and steps through timed screens to the menu.
 * PlayerControls holds the outcome of the level, and hits, drain and view pull are ignored once it
 * is won.
 */
#include "game/health/PlayerHealth.h"

#include "engine/ads/AdsService.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/ads/PlayAds.h"
#include "game/audio/PlayMusic.h"
#include "game/player/FPSControllerNEW.h"
#include "game/state/GameNames.h"
#include "game/state/PlayerControls.h"

namespace game {
using engine::Time;

namespace {
// Each warning has its own bit, so no two share a key in warnOnce().
enum Warn : unsigned {
    kNoStartingHealth = 1,
    kNoLookAt = 2,
    kNoCamera = 4,
    kNoController = 8,
    kNoPlayAds = 16,
};

PlayMusic* tensionSound(const engine::Ref<engine::GameObject>& holder) {
    return holder ? holder->getComponent<PlayMusic>() : nullptr;
}
}  // namespace

// The key is the bit's decimal text, such as "4" for kNoCamera.
void PlayerHealth::warnOnce(unsigned bit, const char* what) {
    warned_.warning(std::to_string(bit), "PlayerHealth on \"", gameObject().name(), "\": ", what);
}

void PlayerHealth::start() {
    playerStop = engine::find(objects::MainCamera);
    // Looked up by component name and kept for playerDead(), which switches it off; null when the
    // camera object or the component is missing.
    playerStopscript = playerStop ? playerStop->getComponent("CameraFollowExample") : nullptr;
    // Not read anywhere; the scene's rate is usually 0 at this point, so keep it finite.
    decayModifier = healthDecayRateBlood != 0 ? health / healthDecayRateBlood : 0;
    // Must be read before health is overwritten with maxHealth below: the scene's own value is the
    // scale that overlayAlpha() divides by.
    startingHealth = health;
    if (!(startingHealth > 0))
        warnOnce(kNoStartingHealth,
                 "health must be above 0 when the level starts; the blood overlay uses the full "
                 "scale of 100");
    if (bloodScreenVorrelle) bloodScreenVorrelle->color.a = 0;
    health = maxHealth;
}

void PlayerHealth::update() {
    // Recovery runs before the full test, so a recovery that completes here is recognised in the
    // same frame.
    if (vorrelleInActive) HealthIncreaseBlood();
    // Looked up again each frame, so faceGhost() works with an object that appears or goes during
    // the level.
    target = engine::find(objects::LookAt);
    // Full health also resets Tempohealth, which brings the two counters together again, and
    // returns before the death test.
    if (health >= kFullHealth) {
        healthFull = true;
        health = kFullHealth;
        Tempohealth = kFullHealth;
        return;
    }
    healthFull = false;
    if (!deadPlayer && health <= 0 && !PlayerControls::won()) startSequence(playerDead());
}

void PlayerHealth::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag(tags::monsterHand)) return;
    if (playerGethit)
        if (auto* audio = engine::Audio::current())
            audio->playClipAtPoint(playerGethit, transform().position());
    // The hit counts even when no clip is set or no audio is running.
    HealthDecrease();
}

void PlayerHealth::HealthDecrease() {
    if (PlayerControls::won()) return;  // from the touch on the final door nothing hurts
    healthFull = false;
    playerBleed = playerRiven = true;
    // Tempohealth is left as it is, so a hit does not darken the overlay.
    health -= differentHealtNumbers;
    startSequence(HealthIncrease());
}

// Raises no health despite its name: it only ends the bleeding flags that HealthDecrease() set,
// after kBleedSeconds.
engine::Sequence PlayerHealth::HealthIncrease() {
    co_await engine::wait(kBleedSeconds);
    playerBleed = playerRiven = false;
}

// Full Tempohealth gives 0 and an empty one gives 1: with a scale of 100, 75 left gives 1 - 0.75 =
// 0.25. A starting health of 0 or less falls back to kFullHealth, which avoids a division by zero.
float PlayerHealth::overlayAlpha() const {
    const float full = startingHealth > 0 ? startingHealth : kFullHealth;
    return 1 - Tempohealth / full;
}

void PlayerHealth::setOverlayAlpha(float a) {
    if (bloodScreenVorrelle) bloodScreenVorrelle->color.a = a;
}

// Takes one frame's share per call, so the caller has to repeat it for as long as the drain lasts:
// at a rate of 10 and a frame of 0.02 s, both counters lose 0.2.
void PlayerHealth::HealthDecreaseBlood() {
    if (PlayerControls::won()) return;
    healthFull = false;
    // Needed each time, because a completed recovery disables the overlay.
    if (bloodScreenVorrelle) bloodScreenVorrelle->setEnabled(true);
    if (auto* music = tensionSound(screenSoundHolder)) music->fadeUp();
    const float loss = healthDecayRateBlood * Time::deltaTime();
    health -= loss;
    Tempohealth -= loss;
    setOverlayAlpha(overlayAlpha());
}

// Only Tempohealth climbs here. From 60 at a rate of 10 it needs about four seconds to reach 100;
// health stays where it was until then and jumps to full at the end, when the overlay is disabled
// and vorrelleInActive is cleared so that update() stops calling.
void PlayerHealth::HealthIncreaseBlood() {
    if (healthFull) return;
    Tempohealth += healthDecayRateBlood * Time::deltaTime();
    setOverlayAlpha(overlayAlpha());
    if (auto* music = tensionSound(screenSoundHolder)) music->fadeDown();
    if (Tempohealth >= kFullHealth) {
        health = Tempohealth = kFullHealth;
        if (bloodScreenVorrelle) bloodScreenVorrelle->setEnabled(false);
        vorrelleInActive = false;
    }
}

engine::Sequence PlayerHealth::playerDead() {
    // Death and the end of the level exclude each other: whichever comes first holds.
    if (!PlayerControls::finish(PlayerControls::Outcome::Dead, *this)) co_return;
    // Requested before the waits below, so that the ad has their length to load before
    // toMainMenu() is called.
    engine::Ads::service().loadInterstitial();
    // Set before the first wait, so that update() does not start a second death while the screens
    // run.
    deadPlayer = true;
    playerIsDead = true;
    health = 0;
    if (auto* walk = stopWalk ? stopWalk->getComponent<FPSControllerNEW>() : nullptr) {
        walk->forwardSpeed = 0;
        walk->backwardSpeed = 0;
        walk->sidestepSpeed = 0;
    } else {
        warnOnce(kNoController, "stopWalk has no FPSControllerNEW; the player is not stopped");
    }
    if (playerStopscript) playerStopscript->setEnabled(false);
    for (auto* o : {joystickMovement.get(), swipeMovement.get(), OptionButton.get()})
        if (o) o->setActive(false);
    if (stopWalk) stopWalk->setTag(tags::Untagged);
    // A single call: it lightens the overlay by one frame's step and tells the music to fade down,
    // unless healthFull is set.
    HealthIncreaseBlood();
    if (vorrelle) vorrelle->setActive(false);
    if (VorrelleOnFace) VorrelleOnFace->setActive(true);
    co_await engine::wait(kFaceShownSeconds);

    // The black screen stays on through the following steps; only the text is taken away before
    // the menu.
    if (blackScreen) blackScreen->setActive(true);
    co_await engine::wait(kBlackShownSeconds);

    if (gameOverText) gameOverText->setActive(true);
    co_await engine::wait(kGameOverSeconds);

    if (gameOverText) gameOverText->setActive(false);
    if (auto* ads = gameController ? gameController->getComponent<PlayAds>() : nullptr)
        ads->toMainMenu();
    else
        warnOnce(kNoPlayAds, "gameController has no PlayAds; the menu cannot be reached");
}

// Turns the body and the head a little towards the target per call, so the pull lasts as long as
// the caller repeats it. It relies on `target`, which update() looks up.
void PlayerHealth::faceGhost() {
    if (seeVorrelleFreeze || deadPlayer || PlayerControls::won()) return;
    if (!target) {
        warnOnce(kNoLookAt, "no object named \"LookAt\" in the scene; the view is not pulled");
        return;
    }
    auto* camera = engine::Camera::main();
    if (!camera) {
        warnOnce(kNoCamera, "no main camera; the view is not pulled");
        return;
    }
    const engine::Vec3 p = target->transform().position();
    // The direction is measured from the middle of the screen on the near plane, not from the
    // body's own position.
    const engine::Vec3 centre(static_cast<float>(engine::Screen::width() / 2),
                              static_cast<float>(engine::Screen::height() / 2),
                              camera->nearClipPlane);
    const engine::Vec3 c = camera->screenToWorldPoint(centre);
    const engine::Quat q = engine::lookRotation(p - c);
    // A fraction of the remaining turn, not an angle: at speed 5 and a frame of 0.02 s, each call
    // covers 0.1 of what is left, so the pull slows as it closes in.
    const float t = Time::deltaTime() * speed;
    transform().setRotation(engine::slerp(transform().rotation(), q, t));
    if (playerHead) playerHead->setRotation(engine::slerp(playerHead->rotation(), q, t));
    // Each pull starts its own sequence. Repeated calls keep turning the view until the first of
    // them sets seeVorrelleFreeze.
    startSequence(seeVorrelle());
}

// The flag set between the two waits is the one faceGhost() tests first, so the view is pulled
// during the first wait and left to the player once the flag is up.
engine::Sequence PlayerHealth::seeVorrelle() {
    co_await engine::wait(kFacePullSeconds);
    seeVorrelleFreeze = true;
    co_await engine::wait(kFaceFreeSeconds);
    seeVorrelleFreeze = false;
}

// Lowers the sound volume, not the picture, by the frame's seconds: from 1, fifty calls at 0.02 s
// bring it to 0.
void PlayerHealth::FadeToBlack() {
    if (auto* audio = engine::Audio::current())
        audio->setVolume(audio->volume() - Time::deltaTime());
}

// Each call takes only one step off the volume, so a full fade needs repeated calls; setting the
// time scale again changes nothing.
void PlayerHealth::endScene() {
    Time::setTimeScale(kEndSceneTimeScale);
    FadeToBlack();
}

// Moves the overlay's alpha in a straight line over about 1 / fadeBlackSpeed seconds. From 0 to 1
// at speed 2 with frames of 0.25 s, it writes 0, then 0.5, and ends when t reaches 1.
engine::Sequence PlayerHealth::Fade(float startLevel, float endLevel,
                                    float /*duration: not used*/) {
    float t = 0;
    auto write = [&] {
        if (blackScreenEnd) blackScreenEnd->color.a = startLevel + (endLevel - startLevel) * t;
    };
    write();
    for (;;) {
        co_await engine::nextFrame();
        t += Time::deltaTime() * fadeBlackSpeed;
        // Written as a negation so that a t that is not a number also ends the loop.
        if (!(t < 1)) break;
        write();
    }
}

// The quoted names are separate from the C++ identifiers, so renaming a member does not rename its
// key. Fade(), which takes arguments, has no op here, unlike the other sequences.
void PlayerHealth::describe(engine::Fields<PlayerHealth>& f) {
    using P = PlayerHealth;
    f.field("gameController", &P::gameController)
        .field("target", &P::target)
        .field("vorrelle", &P::vorrelle)
        .field("speed", &P::speed)
        .field("playerHead", &P::playerHead)
        .field("bloodScreenVorrelle", &P::bloodScreenVorrelle)
        .field("healthDecayRateBlood", &P::healthDecayRateBlood)
        .field("initialGreenLength", &P::initialGreenLength)
        .field("health", &P::health)
        .field("Tempohealth", &P::Tempohealth)
        .field("differentHealtNumbers", &P::differentHealtNumbers)
        .field("differentHealtNumbersVorrelle", &P::differentHealtNumbersVorrelle)
        .field("maxHealth", &P::maxHealth)
        .field("playerBleed", &P::playerBleed)
        .field("playerRiven", &P::playerRiven)
        .field("BloodScreen", &P::BloodScreen)
        .field("stopWalk", &P::stopWalk)
        .field("animationHolder", &P::animationHolder)
        .field("deadPlayer", &P::deadPlayer)
        .field("joystickMovement", &P::joystickMovement)
        .field("OptionButton", &P::OptionButton)
        .field("playerGethit", &P::playerGethit)
        .field("seeVorrelleFreeze", &P::seeVorrelleFreeze)
        .field("swipeMovement", &P::swipeMovement)
        .field("seeVorrelleGhost", &P::seeVorrelleGhost)
        .field("limit", &P::limit)
        .field("vorrelleAnim", &P::vorrelleAnim)
        .field("screenSoundHolder", &P::screenSoundHolder)
        .field("playerStop", &P::playerStop)
        .field("playerStopscript", &P::playerStopscript)
        .field("healthDecayRateModifier", &P::healthDecayRateModifier)
        .field("decayModifier", &P::decayModifier)
        .field("startingHealth", &P::startingHealth)
        .field("height100", &P::height100)
        .field("blackScreen", &P::blackScreen)
        .field("gameOverText", &P::gameOverText)
        .field("playerIsDead", &P::playerIsDead)
        .field("fadeSpeed", &P::fadeSpeed)
        .field("tempBlock", &P::tempBlock)
        .field("fadeMusic", &P::fadeMusic)
        .field("healthFull", &P::healthFull)
        .field("vorrelleTrigger", &P::vorrelleTrigger)
        .field("druskRenderer", &P::druskRenderer)
        .field("blackScreenEnd", &P::blackScreenEnd)
        .field("fadeBlackSpeed", &P::fadeBlackSpeed)
        .field("vorrelleNotActive", &P::vorrelleNotActive)
        .field("VorrelleOnFace", &P::VorrelleOnFace)
        .field("vorrelleInActive", &P::vorrelleInActive)
        .op("HealthDecrease", &P::HealthDecrease)
        .op("HealthDecreaseBlood", &P::HealthDecreaseBlood)
        .op("HealthIncrease", &P::HealthIncrease)
        .op("HealthIncreaseBlood", &P::HealthIncreaseBlood)
        .op("playerDead", &P::playerDead)
        .op("faceGhost", &P::faceGhost)
        .op("seeVorrelle", &P::seeVorrelle)
        .op("FadeToBlack", &P::FadeToBlack)
        .op("endScene", &P::endScene);
}

ENGINE_COMPONENT(PlayerHealth)

}  // namespace game
