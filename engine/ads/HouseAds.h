#pragma once
// The desktop game's own advertising: full-screen promotions of the game's levels, drawn by
// our user interface. Preloading takes a while, fill rate and failures are settings, so that
// every path of the game's advertising flows can be seen by a player or a tester. There is no
// personal data; the consent flag is kept and shown in the promotion's small print.
#include <string>

#include "engine/ads/AdsService.h"

namespace engine {

struct HouseAdsSettings {
    double preloadSeconds = 1.5;     // unscaled seconds until a requested ad is ready
    double fillRate = 1.0;           // share of loads that find an ad, 0..1
    enum class Failure { None, Load, Show } failure = Failure::None;
    double closeDelaySeconds = 3.0;  // the interstitial's close button wakes after this
    double rewardedSeconds = 5.0;    // length of a rewarded promotion
    std::string interstitialPrefab = "HouseAdInterstitial";
    std::string rewardedPrefab = "HouseAdRewarded";

    // Reads "settings/ads.json" (every key optional); warns about anything it cannot use.
    static HouseAdsSettings load();
};

class HouseAds;

// Puts a promotion on screen; tells the service when the player closes or clicks it.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // False when nothing could be shown.
    virtual bool present(HouseAds& ads, bool rewarded) = 0;
    virtual void dismiss() = 0;
};

class HouseAds : public AdsService {
public:
    explicit HouseAds(HouseAdsSettings settings = HouseAdsSettings::load());

    void initialise(const std::string& appKey) override;
    void requestAdvertiserId() override {}
    void onApplicationPause(bool paused) override { paused_ = paused; }
    void loadInterstitial() override;
    bool isInterstitialReady() override { return interstitialReady_; }
    void showInterstitial() override;
    bool isRewardedVideoAvailable() override { return rewardedReady_; }
    void showRewardedVideo() override;
    void setConsent(bool c) override { consent_ = c; }
    bool consent() const override { return consent_; }
    bool initialised() const override { return !appKey_.empty(); }
    void tick() override;

    // Called by the presenter.
    void promotionClosed();
    void promotionClicked();
    void rewardEarned();

    const HouseAdsSettings& settings() const { return settings_; }
    HouseAdsSettings& settings() { return settings_; }
    void setPresenter(std::unique_ptr<AdPresenter> p) { presenter_ = std::move(p); }
    bool showing() const { return showing_ != Showing::None; }
    bool showingRewarded() const { return showing_ == Showing::Rewarded; }
    bool paused() const { return paused_; }
    const std::string& appKey() const { return appKey_; }

private:
    bool roll();
    void startRewardedLoad();
    HouseAdsSettings settings_;
    std::unique_ptr<AdPresenter> presenter_;
    std::string appKey_;
    bool consent_ = false, paused_ = false;
    bool interstitialReady_ = false, rewardedReady_ = false;
    double interstitialDue_ = -1, rewardedDue_ = -1;  // unscaled time a load completes
    enum class Showing { None, Interstitial, Rewarded } showing_ = Showing::None;
    bool rewardSent_ = false;
    std::uint64_t rolls_ = 0;
};

// The presenter the application uses with house ads (set by the part that draws them).
std::function<std::unique_ptr<AdPresenter>()>& houseAdPresenterFactory();

}  // namespace engine
