#include "game/ads/PlayAds.h"

#include "engine/ads/AdsService.h"
#include "engine/audio/Audio.h"
#include "game/state/GameNames.h"

namespace game {
using engine::AdEvent;

void PlayAds::toMainMenu() {
    if (blackScreen) blackScreen->setActive(true);
    auto& ads = engine::Ads::service();
    if (!ads.isInterstitialReady()) {
        readyToMainMenu();
        return;
    }
    const std::pair<AdEvent, void (PlayAds::*)()> handlers[] = {
        {AdEvent::InterstitialReady, &PlayAds::InterstitialAdReadyEvent},
        {AdEvent::InterstitialLoadFailed, &PlayAds::InterstitialAdLoadFailedEvent},
        {AdEvent::InterstitialShowSucceeded, &PlayAds::InterstitialAdShowSucceededEvent},
        {AdEvent::InterstitialShowFailed, &PlayAds::InterstitialAdShowFailedEvent},
        {AdEvent::InterstitialClicked, &PlayAds::InterstitialAdClickedEvent},
        {AdEvent::InterstitialOpened, &PlayAds::InterstitialAdOpenedEvent},
        {AdEvent::InterstitialClosed, &PlayAds::InterstitialAdClosedEvent},
    };
    for (const auto& h : handlers)
        ads.subscribe(h.first, *this, [this, fn = h.second] { (this->*fn)(); });
    ads.showInterstitial();
    engine::Time::setTimeScale(0);
    if (auto* audio = engine::Audio::current()) audio->setPaused(true);
}

void PlayAds::endInterstitial() {
    engine::Time::setTimeScale(1);
    if (auto* audio = engine::Audio::current()) audio->setPaused(false);
    readyToMainMenu();
}

void PlayAds::readyToMainMenu() {
    engine::Time::setTimeScale(1);
    engine::loadScene(scenes::Menu);
}

void PlayAds::onDestroy() {
    engine::Ads::service().unsubscribeAll(*this);
}

ENGINE_COMPONENT(PlayAds)

}  // namespace game
