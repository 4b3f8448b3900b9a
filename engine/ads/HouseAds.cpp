/*
 * Simulates an advertising network with timers. A load request stores a due time, tick turns it
 * into a ready flag or a failure event, and a show call uses up that flag and hands over to the
 * presenter. The presenter's screen reports clicks, closing and the earned reward back here, where
 * they become posted events. A rewarded load starts at initialise and again after a show fails or
 * closes; an interstitial has to be requested each time.
 */
#include "engine/ads/HouseAds.h"

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// Starts from the defaults and overwrites them key by key, so a bad value costs that one setting
// and the rest still apply.
HouseAdsSettings HouseAdsSettings::load() {
    HouseAdsSettings s;
    std::string why;
    auto text = Assets::readText("settings/ads.json", &why);
    if (!text) {
        // A missing file is normal and stays silent; a file that exists but cannot be read is
        // reported.
        if (Assets::exists("settings/ads.json"))
            Log::warning(why, "; using the default advertising settings");
        return s;
    }
    const auto parsed = parseJson(*text, why);
    if (!parsed || !parsed->is_object()) {
        Log::warning("settings/ads.json: ",
                     parsed ? std::string("not a JSON object") : "malformed JSON: " + why,
                     "; using the default advertising settings");
        return s;
    }
    const nlohmann::json& j = *parsed;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const auto& v = it.value();
        auto number = [&](double& out, double lo, double hi) {
            if (v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi)
                out = v.get<double>();
            else
                Log::warning("settings/ads.json: \"", k, "\" must be a number from ", lo, " to ", hi);
        };
        if (k == "preloadSeconds") number(s.preloadSeconds, 0, 600);
        else if (k == "fillRate") number(s.fillRate, 0, 1);
        else if (k == "closeDelaySeconds") number(s.closeDelaySeconds, 0, 600);
        else if (k == "rewardedSeconds") number(s.rewardedSeconds, 0, 600);
        else if (k == "failure") {
            const std::string f = v.is_string() ? v.get<std::string>() : "";
            if (f == "none") s.failure = Failure::None;
            else if (f == "load") s.failure = Failure::Load;
            else if (f == "show") s.failure = Failure::Show;
            else Log::warning("settings/ads.json: \"failure\" must be \"none\", \"load\" or \"show\"");
        } else if (k == "interstitialPrefab" && v.is_string()) s.interstitialPrefab = v.get<std::string>();
        else if (k == "rewardedPrefab" && v.is_string()) s.rewardedPrefab = v.get<std::string>();
        else Log::warning("settings/ads.json: unknown setting \"", k, "\"");
    }
    return s;
}

std::function<std::unique_ptr<AdPresenter>()>& houseAdPresenterFactory() {
    static std::function<std::unique_ptr<AdPresenter>()> f;
    return f;
}

HouseAds::HouseAds(HouseAdsSettings settings) : settings_(std::move(settings)) {
    // With no factory set there is no presenter, and every show fails until setPresenter supplies
    // one.
    if (houseAdPresenterFactory()) presenter_ = houseAdPresenterFactory()();
}

void HouseAds::initialise(const std::string& appKey) {
    appKey_ = appKey;
    if (!rewardedReady_ && rewardedDue_ < 0) startRewardedLoad();
}

// A fixed sequence of fills (not the game's random generator, which stays reproducible).
bool HouseAds::roll() {
    if (settings_.fillRate >= 1.0) return true;
    if (settings_.fillRate <= 0.0) return false;
    // The shift keeps the top 53 bits of the wrapped product, and dividing by 2 to the 53rd gives
    // a value from 0 up to but not including 1. The first roll gives about 0.618 and the second
    // about 0.236, so at a fill rate of 0.5 the first load fails and the second succeeds.
    const double x = static_cast<double>((++rolls_ * 0x9E3779B97F4A7C15ull) >> 11) / 9007199254740992.0;
    return x < settings_.fillRate;
}

void HouseAds::loadInterstitial() {
    // A due time below zero means no load is pending. A request while one is pending or ready is
    // dropped, so the first due time stands.
    if (interstitialReady_ || interstitialDue_ >= 0) return;
    interstitialDue_ = Time::unscaledTime() + settings_.preloadSeconds;
}

void HouseAds::startRewardedLoad() { rewardedDue_ = Time::unscaledTime() + settings_.preloadSeconds; }

void HouseAds::tick() {
    const double now = Time::unscaledTime() + 1e-9;
    if (interstitialDue_ >= 0 && now >= interstitialDue_) {
        interstitialDue_ = -1;
        // The forced failure is tested first, so it does not use up a roll. Both kinds of ad draw
        // from the same sequence.
        if (settings_.failure != HouseAdsSettings::Failure::Load && roll()) {
            interstitialReady_ = true;
            post(AdEvent::InterstitialReady);
        } else {
            post(AdEvent::InterstitialLoadFailed);
        }
    }
    if (rewardedDue_ >= 0 && now >= rewardedDue_) {
        rewardedDue_ = -1;
        rewardedReady_ = settings_.failure != HouseAdsSettings::Failure::Load && roll();
        post(rewardedReady_ ? AdEvent::RewardedAvailable : AdEvent::RewardedUnavailable);
    }
}

void HouseAds::showInterstitial() {
    // The presenter comes last in the chain, so nothing is put on screen when an earlier test
    // fails. A failed attempt also discards the ready ad.
    if (!interstitialReady_ || showing() || settings_.failure == HouseAdsSettings::Failure::Show || !presenter_ ||
        !presenter_->present(*this, false)) {
        interstitialReady_ = false;
        post(AdEvent::InterstitialShowFailed);
        return;
    }
    interstitialReady_ = false;
    showing_ = Showing::Interstitial;
    post(AdEvent::InterstitialOpened);
    post(AdEvent::InterstitialShowSucceeded);
}

void HouseAds::showRewardedVideo() {
    if (!rewardedReady_ || showing() || settings_.failure == HouseAdsSettings::Failure::Show || !presenter_ ||
        !presenter_->present(*this, true)) {
        rewardedReady_ = false;
        post(AdEvent::RewardedShowFailed);
        startRewardedLoad();
        return;
    }
    rewardedReady_ = false;
    rewardSent_ = false;
    showing_ = Showing::Rewarded;
    post(AdEvent::RewardedOpened);
}

void HouseAds::rewardEarned() {
    // The screen calls this on each update once the wait is over; the flag lets one reward through
    // per show.
    if (showing_ != Showing::Rewarded || rewardSent_) return;
    rewardSent_ = true;
    post(AdEvent::RewardedRewarded);
}

void HouseAds::promotionClicked() {
    if (!showing()) return;
    // A click leaves a rewarded promotion up, so the countdown goes on and closing is still
    // reported.
    if (showing_ == Showing::Rewarded) {
        post(AdEvent::RewardedClicked);
        return;
    }
    // The game takes a click on an interstitial for its end and resumes its sound: the
    // promotion leaves the screen with it.
    showing_ = Showing::None;
    if (presenter_) presenter_->dismiss();
    post(AdEvent::InterstitialClicked);
}

void HouseAds::promotionClosed() {
    if (!showing()) return;
    const bool rewarded = showing_ == Showing::Rewarded;
    // Reset before dismissing, so a call that comes back in during the dismissal is ignored.
    showing_ = Showing::None;
    if (presenter_) presenter_->dismiss();
    post(rewarded ? AdEvent::RewardedClosed : AdEvent::InterstitialClosed);
    if (rewarded) startRewardedLoad();
}

}  // namespace engine
