/*
 * Checks the ad service through the events it sends: a test installs a service, subscribes to the
 * events, drives loading, showing and closing by hand, and compares the recorded order. Posted
 * events wait in the service until the runtime steps, so a step has to come before a recorded list
 * is checked. Most cases replace the screen with a counting presenter; the last two use the real
 * interface and inspect its objects and text layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/ads/HouseAdScreen.h"
#include "engine/ads/HouseAds.h"
#include "engine/app/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Has no behaviour of its own; it exists as the owner of the subscriptions, so that destroying it
// can be seen to end them.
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

// Members initialise in the order written, and owner is created inside rt's world, so rt has to
// stay above it.
struct AdsTest : ::testing::Test {
    Runtime rt;
    std::vector<AdEvent> seen;
    Listener& owner = rt.world().createObject("Owner").addComponent<Listener>();
    void listen(AdsService& s) {
        // Walks the enumerators from 0 up to RewardedClicked, which relies on their values being
        // contiguous and on that one being last; an event placed after it would go unrecorded.
        for (int e = 0; e <= static_cast<int>(AdEvent::RewardedClicked); ++e)
            s.subscribe(static_cast<AdEvent>(e), owner, [this, e] { seen.push_back(static_cast<AdEvent>(e)); });
    }
};
}  // namespace

TEST_F(AdsTest, CallbacksArriveDuringAFrameOnTheMainThreadAndDieWithTheirOwner) {
    auto& ads = Ads::install(std::make_unique<ScriptedAds>());
    listen(ads);
    // Joining at once means the post has finished before the next check, so an empty list proves
    // that delivery was deferred and not that the thread was slow.
    std::thread([&] { ads.post(AdEvent::InterstitialClosed); }).join();
    EXPECT_TRUE(seen.empty());  // nothing until the next frame update
    rt.step();
    EXPECT_EQ(seen, std::vector<AdEvent>{AdEvent::InterstitialClosed});
    destroy(owner.gameObject());
    // Lets the destruction take effect before the second post; the recorded count then stays at 1.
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
    // 0.4 s is short of the 0.5 s preload, and the further 0.2 s brings the total to 0.6 s, just
    // past it.
    rt.runFor(0.4);
    EXPECT_FALSE(ads.isInterstitialReady());
    rt.runFor(0.2);
    EXPECT_TRUE(ads.isInterstitialReady());
    ads.showInterstitial();
    // Stands in for the player's close button, since the fake presenter draws nothing.
    ads.promotionClosed();
    rt.step();
    EXPECT_EQ(p->shown, 1);
    // RewardedAvailable is in the list although no rewarded video was requested: initialise starts
    // that preload itself.
    const std::vector<AdEvent> expected = {AdEvent::InterstitialReady, AdEvent::RewardedAvailable,
                                           AdEvent::InterstitialOpened, AdEvent::InterstitialShowSucceeded,
                                           AdEvent::InterstitialClosed};
    EXPECT_EQ(seen, expected);
    // Showing uses up the loaded promotion, so another one needs a new loadInterstitial.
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
    // The state changes inside the click call, before any step; only the events wait for the
    // frame.
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(p->dismissed, 1);
    // Adds no InterstitialClosed to the expected list below, because the click has already ended
    // the promotion.
    ads.promotionClosed();  // already gone
    ads.showRewardedVideo();
    ads.promotionClicked();
    EXPECT_TRUE(ads.showingRewarded());
    // Still 1 from the interstitial, so the rewarded click dismissed nothing.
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
    // A fill rate of 0 fails the load without any failure setting, while the other two rows fill
    // fully and fail at the chosen stage.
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
        // The list and the owner are shared by all three cases, so events from the previous one
        // must be cleared out.
        seen.clear();
        listen(ads);
        ads.loadInterstitial();
        rt.step();
        // Only the Show case gets this far; the second step then delivers what the attempt posted.
        if (ads.isInterstitialReady()) ads.showInterstitial();
        rt.step();
        ASSERT_FALSE(seen.empty());
        // Compares the last event alone, because the Show case may record others, such as the
        // successful load, before it.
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
    // The repeat is deliberate: the expected list holds a single RewardedRewarded.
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
    // Refusing consent is what puts the "not personalised" wording checked below into the small
    // print.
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
    // One of the three seconds has passed, so the button is still locked and the countdown reads 3
    // - 1 = 2.
    rt.runFor(1.0);
    EXPECT_FALSE(screen->closeButton->isInteractable());
    EXPECT_EQ(screen->countdownText->text, "Close in 2");
    screen->closeButton->click();  // too early: nothing happens
    // Brings the total to 3.1 s, past the close delay.
    rt.runFor(2.1);
    EXPECT_TRUE(screen->closeButton->isInteractable());
    screen->closeButton->click();
    // One step both delivers the closed event and removes the promotion's object from the world.
    rt.step();
    EXPECT_EQ(seen.back(), AdEvent::InterstitialClosed);
    EXPECT_EQ(rt.world().findPath("HouseAdInterstitial"), nullptr);
}

// A promotion's title stays in its own box above the body on every screen shape, its own words
// and a longer heading alike: it shrinks and wraps inside the box instead of running into the
// body text.
TEST(HousePromotions, TitlesWrapInsideTheirBoxAboveTheBody) {
    const Vec2 screens[] = {{1280, 720}, {720, 1280}, {1920, 1080}, {2400, 1080}, {1024, 768}, {1080, 2400}};
    // Six screens, two kinds of promotion and two headings make 24 runs, each with a runtime of
    // its own because the size is given at construction.
    for (const Vec2 size : screens)
        for (const bool rewarded : {false, true})
            for (const char* heading : {"", "THE DARK PAYS THOSE WHO STAY UNTIL THE END"}) {
                SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) +
                             (rewarded ? " rewarded " : " interstitial ") + heading);
                RuntimeOptions o;
                o.width = int(size.x);
                o.height = int(size.y);
                Runtime rt(o);
                HouseAdsSettings s;
                s.preloadSeconds = 0;
                auto& ads = Ads::install(std::make_unique<HouseAds>(s));
                ads.initialise("promotions");
                // The rewarded kind needs no request, since initialise preloads it.
                if (!rewarded) ads.loadInterstitial();
                rt.step();
                if (rewarded) ads.showRewardedVideo(); else ads.showInterstitial();
                GameObject* promo = rt.world().findPath(rewarded ? "HouseAdRewarded" : "HouseAdInterstitial");
                ASSERT_TRUE(promo);
                auto* title = rt.world().findPath(promo->name() + "/Panel/Promotion/Title")->getComponent<Text>();
                auto* body = rt.world().findPath(promo->name() + "/Panel/Promotion/Body")->getComponent<Text>();
                ASSERT_TRUE(title && body);
                if (*heading) title->setText(heading);
                // Steps once more so that the positions measured below belong to the final text.
                rt.step();
                // Glyph boxes are relative to the text's own rectangle, so its rounded corner is
                // added to get screen positions: with a corner at 100.4, a glyph starting at 5
                // lands at 105.
                auto inked = [](Text& t) {
                    const Rect box = t.rectTransform()->screenRect();
                    const Vec2 at(std::round(box.x), std::round(box.y));
                    std::vector<Rect> out;
                    for (const PlacedGlyph& g : t.layout().glyphs)
                        out.push_back(Rect::fromMinMax(at + g.min, at + g.max));
                    return out;
                };
                const Rect box = title->rectTransform()->screenRect();
                const auto titleInk = inked(*title), bodyInk = inked(*body);
                // With no glyphs the loop below would check nothing and lowest would keep its
                // starting value, so the test would pass without proving anything.
                ASSERT_FALSE(titleInk.empty());
                // Start far outside any screen so that the first glyph replaces them.
                float lowest = 1e9f, highest = -1e9f;
                for (const Rect& g : titleInk) {
                    lowest = std::min(lowest, g.y);
                    // Allows two units of overhang on each side: a box from 100 to 300 accepts ink
                    // from 98 to 302.
                    EXPECT_GE(g.x, box.x - 2);
                    EXPECT_LE(g.x + g.width, box.x + box.width + 2);
                    EXPECT_GE(g.y, box.y - 2);
                    EXPECT_LE(g.y + g.height, box.y + box.height + 2);
                }
                for (const Rect& g : bodyInk) highest = std::max(highest, g.y + g.height);
                // Screen y grows upwards here, so the title's lowest edge has to lie above the
                // body's highest.
                EXPECT_GT(lowest, highest) << "the title runs into the body";
            }
}
