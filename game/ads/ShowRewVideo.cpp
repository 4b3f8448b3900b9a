/*
 * Pays points for a rewarded video the player asked for. showRewardedVideo() opens a request, the
 * service's callbacks arrive through answer(), and giveReward() pays on the first of them;
 * rewardGiven and giveRewardOneTime carry the state between these calls.
 */
#include "game/ads/ShowRewVideo.h"

#include "engine/ads/AdsService.h"
#include "engine/audio/Audio.h"
#include "game/state/Balance.h"
#include "game/state/Shown.h"

namespace game {
using engine::AdEvent;

void ShowRewVideo::start() {
    auto& ads = engine::Ads::service();
    ads.loadInterstitial();
    const std::pair<AdEvent, void (ShowRewVideo::*)()> handlers[] = {
        {AdEvent::RewardedOpened, &ShowRewVideo::RewardedVideoOnAdOpenedEvent},
        {AdEvent::RewardedClosed, &ShowRewVideo::RewardedVideoOnAdClosedEvent},
        {AdEvent::RewardedAvailable, &ShowRewVideo::RewardedVideoOnAdAvailable},
        {AdEvent::RewardedUnavailable, &ShowRewVideo::RewardedVideoOnAdUnavailable},
        {AdEvent::RewardedShowFailed, &ShowRewVideo::RewardedVideoOnAdShowFailedEvent},
        {AdEvent::RewardedRewarded, &ShowRewVideo::RewardedVideoOnAdRewardedEvent},
        {AdEvent::RewardedClicked, &ShowRewVideo::RewardedVideoOnAdClickedEvent},
    };
    // Each lambda copies its member pointer, since the table is gone once start() returns.
    for (const auto& h : handlers)
        ads.subscribe(h.first, *this, [this, fn = h.second] { (this->*fn)(); });
}

void ShowRewVideo::onDestroy() {
    engine::Ads::service().unsubscribeAll(*this);
}

void ShowRewVideo::showRewardedVideo() {
    rewardGiven = false;
    giveRewardOneTime = false;
    auto& ads = engine::Ads::service();
    if (ads.isRewardedVideoAvailable()) {
        // Set before the show call, so that a callback made during that call already finds the
        // request open.
        rewardGiven = true;
        ads.showRewardedVideo();
        if (auto* audio = engine::Audio::current()) audio->setPaused(true);
        return;
    }
    showNetworkProblem();
    ads.loadInterstitial();
}

// The reward menu pays its own part each time it comes up, so it comes up once per video.
void ShowRewVideo::giveReward() {
    hide(networkProblemMenu);
    if (giveRewardOneTime) return;
    // Stays set until the next click: with pointsGiven 50, an opened callback adds 50, and the
    // rewarded and closed ones after it add nothing.
    giveRewardOneTime = true;
    addToBalance(pointsGiven);
    engine::Prefs::save();
    show(rewardMenu);
    hide(stcOkButton);
    hide(videoButton);
}

void ShowRewVideo::answer(bool videoGone) {
    if (!rewardGiven) return;  // nothing the player asked for
    // Callbacks after this one are dropped by the check above until the next click.
    if (videoGone) rewardGiven = false;
    giveReward();
    if (videoGone)
        if (auto* audio = engine::Audio::current()) audio->setPaused(false);
}

void ShowRewVideo::showNetworkProblem() {
    show(networkProblemMenu);
    hide(stcOkButton);
    hide(videoButton);
}

ENGINE_COMPONENT(ShowRewVideo)

}  // namespace game
