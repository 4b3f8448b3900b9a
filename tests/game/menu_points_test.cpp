/*
 * Plays the part of the ad service against the points menu: a click asks for a video, posted
 * events answer it, and stepping the runtime lets the menu react. The tests hold the menu to one
 * payment for each requested video, whatever the order or number of the callbacks, and to silence
 * until the video is gone. Balance, label, dialogs and audio are checked separately, since they do
 * not change at the same moment.
 */
#include <algorithm>

#include "game/ads/ShowRewVideo.h"
#include "game/menu/RewardMenuStart.h"
#include "game/menu/RewardSys.h"
#include "menu_fixture.h"

using namespace engine;
using namespace game;
using menutest::kBack;
using menutest::kClick;

namespace {
struct Points : menutest::MenuScene {
    ShowRewVideo& video() {
        return *rt.world().findPath("RewardedVideo")->getComponent<ShowRewVideo>();
    }
    // A video pays in two parts, one from the video component and one from the reward menu. Both
    // are read from the open scene, so call this after the menu has been opened.
    std::int32_t perVideo() {
        return video().pointsGiven +
               at("PointsMenu/Dialog/Reward").getComponent<RewardMenuStart>()->rewPoints;
    }
    // True only when both buttons are shown. A false result does not tell which one is hidden, so
    // the test of the network notice checks them singly.
    bool pointsButtons() {
        return shown("PointsMenu/Dialog/OK") && shown("PointsMenu/Dialog/Video");
    }
    bool rewardShown() { return shown("PointsMenu/Dialog/Reward"); }
    bool networkProblem() { return shown("PointsMenu/Dialog/NetworkProblem"); }
    void openPoints(std::int32_t balance) {
        open(balance);
        click("MainMenu/Points");
    }
};
}  // namespace

TEST_F(Points, PointsMenuShowsTheBalanceAndChangesNothing) {
    openPoints(-1234);
    EXPECT_EQ(pages(), std::vector<std::string>{"PointsMenu"});
    EXPECT_EQ(label("PointsMenu/Dialog/Balance"), "-1234");
    EXPECT_TRUE(pointsButtons());
    click("PointsMenu/Dialog/OK");
    EXPECT_EQ(pages(), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(sounds(), (std::vector<std::string>{kClick, kBack}));
    EXPECT_EQ(balance(), -1234);
}

// One click, then the service's callbacks in every order: the video's points come once.
TEST_F(Points, AVideosPointsAreGrantedOnceWhateverTheCallbackOrder) {
    std::vector<AdEvent> events{AdEvent::RewardedOpened, AdEvent::RewardedRewarded,
                                AdEvent::RewardedClosed, AdEvent::RewardedClicked,
                                AdEvent::RewardedShowFailed};
    // next_permutation stops at the last order in sorting sequence, so starting from anything but
    // the sorted list would skip some orders.
    std::sort(events.begin(), events.end());
    int orders = 0;
    do {
        // The menu is opened afresh for each order, which puts the balance back to 120 and leaves
        // no request from the previous round.
        openPoints(120);
        const std::int32_t expected = 120 + perVideo();
        ads.rewardedAvailable = true;
        click("PointsMenu/Dialog/Video");
        EXPECT_EQ(ads.calls.back(), "showRewardedVideo");
        EXPECT_TRUE(Audio::current()->paused());
        EXPECT_EQ(balance(), 120);  // nothing before the service answers
        // Some callbacks come in the same frame, some in later ones.
        for (size_t i = 0; i < events.size(); ++i) {
            ads.post(events[i]);
            // Steps follow i = 1 and i = 3, so the five events arrive in frames as two, two and
            // one; the last is handled by the step after the loop.
            if (i % 2) rt.step();
        }
        rt.step();
        EXPECT_EQ(balance(), expected) << "order " << orders;
        EXPECT_TRUE(rewardShown());
        EXPECT_FALSE(pointsButtons());
        EXPECT_FALSE(networkProblem());
        EXPECT_FALSE(Audio::current()->paused());
        ++orders;
    } while (std::next_permutation(events.begin(), events.end()));
    // 5! = 120 orders of five distinct events; it shows that the loop ran through the whole set.
    // The opening balance of 120 is unrelated.
    EXPECT_EQ(orders, 120);
}

TEST_F(Points, EveryClickIsANewRequestAndEachVideoPaysOnce) {
    openPoints(0);
    const std::int32_t video = perVideo();
    ads.rewardedAvailable = true;
    click("PointsMenu/Dialog/Video");
    // The opening callback alone is enough for the full payment; no rewarded or closed event has
    // been posted yet.
    ads.post(AdEvent::RewardedOpened);
    rt.step();
    EXPECT_EQ(balance(), video);
    EXPECT_EQ(label("PointsMenu/Dialog/Balance"),
              "0");  // written when the menu opens and when the reward closes
    click("PointsMenu/Dialog/Reward/Dialog/Close");
    EXPECT_EQ(label("PointsMenu/Dialog/Balance"), std::to_string(video));
    EXPECT_FALSE(rewardShown());
    EXPECT_TRUE(pointsButtons());

    // A late callback of the same video does not bring the reward menu back, which would pay
    // its own part again; nor does one after the video has closed.
    for (AdEvent late :
         {AdEvent::RewardedClosed, AdEvent::RewardedUnavailable, AdEvent::RewardedRewarded}) {
        ads.post(late);
        rt.step();
        EXPECT_EQ(balance(), video) << adEventName(late);
        EXPECT_FALSE(rewardShown());
        EXPECT_TRUE(pointsButtons());
    }

    click("PointsMenu/Dialog/Video");
    // Two callbacks in one frame answer the second request, and still only one more payment is
    // added: 2 * video in total.
    ads.post(AdEvent::RewardedRewarded);
    ads.post(AdEvent::RewardedClosed);
    rt.step();
    EXPECT_EQ(balance(), 2 * video);
    EXPECT_EQ(at("PointsMenu/Dialog/Reward").getComponent<RewardMenuStart>()->total, balance());
}

TEST_F(Points, WithoutAVideoTheNetworkNoticeStandsInForTheButtons) {
    openPoints(50);
    ads.rewardedAvailable = false;
    // Empties the sound list before the Video click, so the check for silence further down covers
    // that click as well as the OK.
    sounds();
    click("PointsMenu/Dialog/Video");
    EXPECT_TRUE(networkProblem());
    EXPECT_FALSE(shown("PointsMenu/Dialog/OK"));
    EXPECT_FALSE(shown("PointsMenu/Dialog/Video"));
    // With no video to show, the last call asks for an interstitial to be loaded instead, and no
    // rewarded video is requested.
    EXPECT_EQ(ads.calls.back(), "loadInterstitial");
    EXPECT_EQ(ads.count("showRewardedVideo"), 0);
    // A callback with no video asked for is no answer: it shows nothing and pays nothing.
    click("PointsMenu/Dialog/NetworkProblem/Dialog/OK");
    EXPECT_TRUE(pointsButtons());
    EXPECT_TRUE(sounds().empty());  // this OK is silent
    for (AdEvent unasked : {AdEvent::RewardedUnavailable, AdEvent::RewardedAvailable,
                            AdEvent::RewardedOpened, AdEvent::RewardedClosed}) {
        ads.post(unasked);
        rt.step();
        EXPECT_FALSE(networkProblem()) << adEventName(unasked);
        EXPECT_TRUE(pointsButtons());
        EXPECT_FALSE(rewardShown());
    }
    EXPECT_EQ(balance(), 50);
}

TEST_F(Points, TheRewardRequestShowsTheRewardMenuOnce) {
    openPoints(0);
    LogCapture log;
    // The request is a static flag, set before the component exists; the component must find it
    // and clear it.
    RewardSys::rewardOnOff = true;
    rt.world().createObject("Request").addComponent<RewardSys>().rewardMenu =
        &at("PointsMenu/Dialog/Reward");
    rt.step();
    // The second frame shows that the request was used up: each message is still logged just once.
    rt.step();
    EXPECT_FALSE(RewardSys::rewardOnOff);
    EXPECT_EQ(log.count("Hi there"), 1);
    EXPECT_EQ(log.count("reward Again"), 1);
    EXPECT_TRUE(rewardShown());
}

// Points may come while the video plays; its sound stays off until the video has gone.
TEST_F(Points, SoundStaysPausedUntilTheVideoCloses) {
    for (AdEvent gone : {AdEvent::RewardedClosed, AdEvent::RewardedShowFailed}) {
        SCOPED_TRACE(adEventName(gone));
        openPoints(0);
        ads.rewardedAvailable = true;
        click("PointsMenu/Dialog/Video");
        // Neither the payment nor an unavailable notice may bring the sound back; only the two
        // events of the outer loop do.
        for (AdEvent during : {AdEvent::RewardedOpened, AdEvent::RewardedRewarded,
                               AdEvent::RewardedClicked, AdEvent::RewardedUnavailable}) {
            ads.post(during);
            rt.step();
            EXPECT_TRUE(Audio::current()->paused()) << adEventName(during);
        }
        EXPECT_EQ(balance(), perVideo());
        ads.post(gone);
        rt.step();
        EXPECT_FALSE(Audio::current()->paused());
        // The closing event ends the silence but adds nothing to the payment made while the video
        // was playing.
        EXPECT_EQ(balance(), perVideo());
    }
}
