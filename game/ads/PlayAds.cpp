/*
 * Takes the player from a level to the menu scene, by way of an interstitial if the service has
 * one ready. toMainMenu() subscribes to the ad events, shows the ad and stops time and sound; the
 * handlers that end it go through endInterstitial(), which restores both and loads the menu.
 */
#include "game/ads/PlayAds.h"

#include <algorithm>
#include <iterator>

#include "engine/ads/AdsService.h"
#include "engine/ads/HouseAds.h"
#include "engine/audio/Audio.h"
#include "game/state/GameNames.h"

namespace game {
using engine::AdEvent;

namespace {
// The house's own promotion, one for each thing left to promote: the second cellar, the third,
// and Hard once every cellar is open.
constexpr const char* kPromotions[] = {"HouseAdInterstitial", "HouseAdInterstitialCellar3",
                                       "HouseAdInterstitialHard"};

// Writes into the service's own settings through a reference. Any service other than HouseAds is
// left alone.
void choosePromotion(engine::AdsService& ads) {
    auto* house = dynamic_cast<engine::HouseAds*>(&ads);
    if (!house) return;
    std::string& prefab = house->settings().interstitialPrefab;
    // A promotion the settings name instead of the house's own is left to them.
    if (std::find(std::begin(kPromotions), std::end(kPromotions), prefab) == std::end(kPromotions))
        return;
    const bool cellar2 = engine::Prefs::getInt(prefkeys::lv2Unlocked) == 1;
    const bool cellar3 = engine::Prefs::getInt(prefkeys::lv3Unlocked) == 1;
    // The first cellar not yet open wins: with lv2Unlocked 1 and lv3Unlocked 0 the index is 1,
    // with both at 1 it is 2.
    prefab = kPromotions[!cellar2 ? 0 : !cellar3 ? 1 : 2];
}
}  // namespace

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
    // The prefab has to be set before the show call asks for the ad.
    choosePromotion(ads);
    ads.showInterstitial();
    engine::Time::setTimeScale(0);
    if (auto* audio = engine::Audio::current()) audio->setPaused(true);
}

void PlayAds::endInterstitial() {
    engine::Time::setTimeScale(1);
    if (auto* audio = engine::Audio::current()) audio->setPaused(false);
    readyToMainMenu();
}

// Also reached with no interstitial shown, so it resets the time scale itself.
void PlayAds::readyToMainMenu() {
    engine::Time::setTimeScale(1);
    engine::loadScene(scenes::Menu);
}

// The subscribed lambdas hold this, so they must not outlive the component.
void PlayAds::onDestroy() {
    engine::Ads::service().unsubscribeAll(*this);
}

ENGINE_COMPONENT(PlayAds)

}  // namespace game
