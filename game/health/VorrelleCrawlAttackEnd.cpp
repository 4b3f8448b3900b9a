/*
 * Plays out a crawl catch in two halves: crawlEnd locks the player's controls and starts
 * blackScreenEnd, which swaps the face for a black screen and then lifts the locks. PlayerControls
 * ties the halves together, since what the first takes the second has to hand back before anything
 * is restored.
 */
#include "game/health/VorrelleCrawlAttackEnd.h"

#include "engine/anim/Animation.h"
#include "engine/audio/Audio.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/NewJoystickScript.h"
#include "game/state/GameNames.h"
#include "game/state/PlayerControls.h"
#include "game/state/Shown.h"

namespace game {

void VorrelleCrawlAttackEnd::start() {
    // Looked up once; without a main camera playerStopscript stays null and both halves skip the
    // camera step.
    playerStop = engine::find(objects::MainCamera);
    playerStopscript = playerStop ? playerStop->getComponent("CameraFollowExample") : nullptr;
}

void VorrelleCrawlAttackEnd::setMovement(bool on) {
    if (auto* walk = stopMovement ? stopMovement->getComponent<FPSControllerNEW>() : nullptr)
        walk->setEnabled(on);
    else
        engine::Log::warning("VorrelleCrawlAttackEnd: stopMovement has no FPSControllerNEW");
}

void VorrelleCrawlAttackEnd::crawlEnd() {
    setShown(vorrelleCrawlAttack, true);
    if (crawlSound)
        if (auto* audio = engine::Audio::current())
            audio->playClipAtPoint(crawlSound, transform().position());

    setMovement(false);
    setShown(touchArea, false);
    setShown(joystick, false);
    setShown(optionButton, false);
    if (playerStopscript) playerStopscript->setEnabled(false);
    // Taken with this component as the holder, the same one blackScreenEnd passes to handBack.
    PlayerControls::take(*this);
    if (auto* anim = headBob ? headBob->getComponent<engine::Animation>() : nullptr)
        anim->stop(clips::HeadBobAnimation);
    startSequence(blackScreenEnd());
}

engine::Sequence VorrelleCrawlAttackEnd::blackScreenEnd() {
    co_await engine::wait(kFaceSeconds);
    setShown(blackScreen, true);
    setShown(vorrelleCrawlFace, false);

    co_await engine::wait(kBlackSeconds);
    // Tested before any control is restored. On a refusal the sequence ends with the controls
    // still locked and the black screen still up, because hiding it is the last step.
    if (!PlayerControls::handBack(*this)) co_return;  // the player died meanwhile
    setMovement(true);
    setShown(touchArea, true);
    setShown(joystick, true);
    if (auto* stick = joystickScript ? joystickScript->getComponent<NewJoystickScript>() : nullptr)
        stick->resetJoystick();
    setShown(optionButton, true);
    if (playerStopscript) playerStopscript->setEnabled(true);
    setShown(vorrelle, true);
    setShown(blackScreen, false);
}

ENGINE_COMPONENT(VorrelleCrawlAttackEnd)

}  // namespace game
