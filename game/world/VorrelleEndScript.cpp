/*
 * Plays the closing timeline as two chained sequences: awake starts creation, which pays the
 * reward and then starts end. Counted from activation, the message and reward come at 4 s, the
 * fade at 9 s and the menu at 12 s.
 */
#include "game/world/VorrelleEndScript.h"

#include "engine/ads/AdsService.h"
#include "game/ads/PlayAds.h"
#include "game/audio/PlayEndSounds.h"
#include "game/state/Balance.h"
#include "game/state/BetweenScenesValues.h"
#include "game/state/GameNames.h"
#include "game/world/WorldSwitches.h"

namespace game {

void VorrelleEndScript::awake() {
    startSequence(creation());
}

engine::Sequence VorrelleEndScript::creation() {
    setShown(joystick, false);
    if (auto* sounds = EndSoundHolder ? EndSoundHolder->getComponent<PlayEndSounds>() : nullptr)
        sounds->VorrelleEndLjud();
    else
        engine::Log::warning("VorrelleEndScript: EndSoundHolder has no PlayEndSounds");
    co_await engine::wait(kMessageDelay);
    setShown(youMadeItText, true);
    payReward();
    startSequence(end());
}

// Called once per run of creation; a second call would add the reward again.
void VorrelleEndScript::payReward() {
    std::int32_t reward = 0;
    switch (BetweenScenesValues::chosen()) {
        case BetweenScenesValues::Difficulty::Easy:
            reward = easyPoints;
            break;
        case BetweenScenesValues::Difficulty::Medium:
            reward = mediumPoints;
            break;
        case BetweenScenesValues::Difficulty::Hard:
            reward = hardPoints;
            break;
        case BetweenScenesValues::Difficulty::None:
            // Returns before addToBalance, so the balance is not touched at all.
            return;  // a level started without the menu
    }
    addToBalance(reward);
}

engine::Sequence VorrelleEndScript::end() {
    // Requested before the waits, which gives the load 5 + 3 = 8 s before toMainMenu is called.
    engine::Ads::service().loadInterstitial();
    co_await engine::wait(kFadeDelay);
    if (fadeBlack) fadeBlack->crossFadeAlpha(1.0f, kFadeSeconds, false);
    // Longer than the 0.8 s fade, so the screen is black before the scene is left.
    co_await engine::wait(kLeaveDelay);
    if (auto* ads = gameController ? gameController->getComponent<PlayAds>() : nullptr)
        ads->toMainMenu();
    else
        engine::Log::warning("VorrelleEndScript: gameController has no PlayAds");
}

ENGINE_COMPONENT(VorrelleEndScript)

}  // namespace game
