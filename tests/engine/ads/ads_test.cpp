#include <gtest/gtest.h>

#include <thread>

#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/ads/HouseAdScreen.h"
#include "engine/ads/HouseAds.h"
#include "engine/app/Runtime.h"

using namespace engine;

namespace {
class Listener : public Component {};

// Shows every promotion and lets the test close it.
class FakePresenter : public AdPresenter {
public:
    int shown = 0, dismissed = 0;
    bool present(HouseAds&, bool) override {
        ++shown;
        return true;
    }
    void dismiss() override { ++dismissed; }
};

struct AdsTest : ::testing::Test {
    Runtime rt;
    std::vector<AdEvent> seen;
    Listener& owner = rt.world().createObject("Owner").addComponent<Listener>();
    void listen(AdsService& s) {
        for (int e = 0; e <= static_cast<int>(AdEvent::RewardedClicked); ++e)
            s.subscribe(static_cast<AdEvent>(e), owner, [this, e] { seen.push_back(static_cast<AdEvent>(e)); });
    }
};
}  // namespace

TEST_F(AdsTest, CallbacksArriveDuringAFrameOnTheMainThreadAndDieWithTheirOwner) {
    auto& ads = Ads::install(std::make_unique<ScriptedAds>());
    listen(ads);
    std::thread([&] { ads.post(AdEvent::InterstitialClosed); }).join();
    EXPECT_TRUE(seen.empty());  // nothing until the next frame update
    rt.step();
    EXPECT_EQ(seen, std::vector<AdEvent>{AdEvent::InterstitialClosed});
    destroy(owner.gameObject());
    rt.step();
    ads.post(AdEvent::InterstitialClosed);
    rt.step();
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(ads.handlerCount(AdEvent::InterstitialClosed), 0u);
}

TEST_F(AdsTest, HouseInterstitialLoadsAfterItsDelayThenShowsAndCloses) {
    HouseAdsSettings s;
    s.preloadSeconds = 0.5;
    auto& ads = Ads::install(std::make_unique<HouseAds>(s));
    auto presenter = std::make_unique<FakePresenter>();
    FakePresenter* p = presenter.get();
    ads.setPresenter(std::move(presenter));
    listen(ads);
    ads.initialise("0a1b2c3d");
    ads.loadInterstitial();
    Time::setTimeScale(0);  // preloading runs on unscaled time
    rt.runFor(0.4);
    EXPECT_FALSE(ads.isInterstitialReady());
    rt.runFor(0.2);
    EXPECT_TRUE(ads.isInterstitialReady());
    ads.showInterstitial();
    ads.promotionClosed();
    rt.step();
    EXPECT_EQ(p->shown, 1);
    const std::vector<AdEvent> expected = {AdEvent::InterstitialReady, AdEvent::RewardedAvailable,
                                           AdEvent::InterstitialOpened, AdEvent::InterstitialShowSucceeded,
                                           AdEvent::InterstitialClosed};
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(ads.isInterstitialReady());
}

// A click ends an interstitial (the game then resumes its sound and leaves), so it goes from
// the screen; a rewarded promotion stays for its reward.
TEST_F(AdsTest, AClickTakesAnInterstitialOffTheScreenButNotARewardedOne) {
    HouseAdsSettings s;
    s.preloadSeconds = 0;
    auto& ads = Ads::install(std::make_unique<HouseAds>(s));
    auto presenter = std::make_unique<FakePresenter>();
    FakePresenter* p = presenter.get();
    ads.setPresenter(std::move(presenter));
    listen(ads);
    ads.initialise("0a1b2c3d");
    ads.loadInterstitial();
    rt.step();
    ads.showInterstitial();
    ads.promotionClicked();
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(p->dismissed, 1);
    ads.promotionClosed();  // already gone
    ads.showRewardedVideo();
    ads.promotionClicked();
    EXPECT_TRUE(ads.showingRewarded());
    EXPECT_EQ(p->dismissed, 1);
    rt.step();
    const std::vector<AdEvent> expected = {
        AdEvent::InterstitialReady,   AdEvent::RewardedAvailable,
        AdEvent::InterstitialOpened,  AdEvent::InterstitialShowSucceeded,
        AdEvent::InterstitialClicked, AdEvent::RewardedOpened,
        AdEvent::RewardedClicked};
    EXPECT_EQ(seen, expected);
}

TEST_F(AdsTest, HouseAdsFailureSettings) {
    struct Case {
        double fill;
        HouseAdsSettings::Failure failure;
        AdEvent expected;
    } cases[] = {{0.0, HouseAdsSettings::Failure::None, AdEvent::InterstitialLoadFailed},
                 {1.0, HouseAdsSettings::Failure::Load, AdEvent::InterstitialLoadFailed},
                 {1.0, HouseAdsSettings::Failure::Show, AdEvent::InterstitialShowFailed}};
    for (const auto& c : cases) {
        HouseAdsSettings s;
        s.preloadSeconds = 0;
        s.fillRate = c.fill;
        s.failure = c.failure;
        auto& ads = Ads::install(std::make_unique<HouseAds>(s));
        ads.setPresenter(std::make_unique<FakePresenter>());
        seen.clear();
        listen(ads);
        ads.loadInterstitial();
        rt.step();
        if (ads.isInterstitialReady()) ads.showInterstitial();
        rt.step();
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), c.expected);
        ads.unsubscribeAll(owner);
    }
}

TEST_F(AdsTest, RewardedPromotionRewardsOnce) {
    HouseAdsSettings s;
    s.preloadSeconds = 0;
    auto& ads = Ads::install(std::make_unique<HouseAds>(s));
    ads.setPresenter(std::make_unique<FakePresenter>());
    listen(ads);
    ads.initialise("0a1b2c3d");
    rt.step();
    ASSERT_TRUE(ads.isRewardedVideoAvailable());
    ads.showRewardedVideo();
    ads.rewardEarned();
    ads.rewardEarned();
    ads.promotionClosed();
    rt.step();
    const std::vector<AdEvent> expected = {AdEvent::RewardedAvailable, AdEvent::RewardedOpened,
                                           AdEvent::RewardedRewarded, AdEvent::RewardedClosed,
                                           AdEvent::RewardedAvailable};  // the next one preloads at once
    EXPECT_EQ(seen, expected);
}

TEST_F(AdsTest, HousePromotionIsDrawnByTheInterfaceAndClosesAfterItsDelay) {
    HouseAdsSettings s;
    s.preloadSeconds = 0;
    s.closeDelaySeconds = 3;
    auto& ads = Ads::install(std::make_unique<HouseAds>(s));  // the prefab presenter by default
    listen(ads);
    ads.setConsent(false);
    ads.loadInterstitial();
    rt.step();
    ads.showInterstitial();
    GameObject* promo = rt.world().findPath("HouseAdInterstitial");
    ASSERT_TRUE(promo);
    auto* screen = promo->getComponent<HouseAdScreen>();
    ASSERT_TRUE(screen && screen->closeButton && screen->smallPrint);
    EXPECT_NE(screen->smallPrint->text.find("not personalised"), std::string::npos);
    Time::setTimeScale(0);  // the game is frozen behind it; the promotion still counts
    rt.runFor(1.0);
    EXPECT_FALSE(screen->closeButton->isInteractable());
    EXPECT_EQ(screen->countdownText->text, "Close in 2");
    screen->closeButton->click();  // too early: nothing happens
    rt.runFor(2.1);
    EXPECT_TRUE(screen->closeButton->isInteractable());
    screen->closeButton->click();
    rt.step();
    EXPECT_EQ(seen.back(), AdEvent::InterstitialClosed);
    EXPECT_EQ(rt.world().findPath("HouseAdInterstitial"), nullptr);
}
