/*
 * Drives the way out of a level to the menu, with and without an advertisement, against a scripted
 * service that records each call by name and delivers the events a test posts. The fixture writes
 * two tiny scenes and loads the level; a test then calls toMainMenu, posts events, steps the
 * runtime and reads time scale, sound and scene name. Other tests cover the start of the service
 * and its hearing of pauses. The last test stands apart: it runs the real house advertisements in
 * a real level and reads the title they show.
 */
#include <gtest/gtest.h>

#include "TestAssets.h"
#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/ads/HouseAds.h"
#include "engine/ui/Text.h"
#include "engine/app/AppEvents.h"
#include "engine/audio/Audio.h"
#include "game/ads/LoadVideos.h"
#include "game/ads/PlayAds.h"
#include "game/ads/StartTheApp.h"
#include "game/state/GameNames.h"

using namespace engine;
using namespace game;

namespace {
// Member order matters: the runtime is built from the options of assets, and the scripted service
// is installed once the runtime exists. Ownership goes to Ads::install, so ads is only a reference
// to the installed object.
struct AdsFlow : ::testing::Test {
    testsupport::TempAssets assets{"adsflow"};
    Runtime rt{assets.options()};
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());
    GameObject* black = nullptr;
    PlayAds* play = nullptr;
    void SetUp() override {
        assets.file("scenes/Menu.json", R"({"objects": [{"name": "MenuRoot"}]})");
        assets.file("scenes/Level.json", R"({"objects": [{"name": "Black", "active": false},
            {"name": "Controller", "components": [{"type": "PlayAds", "blackScreen": "Black"}]}]})");
        enterLevel();
    }
    // Loading the level again replaces its objects, so both pointers are fetched anew here; copies
    // kept from an earlier visit must not be used.
    void enterLevel() {
        ASSERT_TRUE(rt.loadScene("Level"));
        black = rt.world().findPath("Black");
        play = rt.world().findPath("Controller")->getComponent<PlayAds>();
    }
};
}  // namespace

TEST_F(AdsFlow, NoInterstitialReadyGoesStraightToTheMenuLeavingSoundAsItWas) {
    // Paused beforehand, so that a path that wrongly "restored" sound without having shown an
    // advertisement would be noticed.
    Audio::current()->setPaused(true);
    play->toMainMenu();
    EXPECT_TRUE(black->activeSelf());
    EXPECT_EQ(ads.count("showInterstitial"), 0);
    rt.step();
    EXPECT_EQ(rt.world().sceneName(), "Menu");
    EXPECT_TRUE(Audio::current()->paused());
}

TEST_F(AdsFlow, EveryEndingOfAnInterstitialRestoresTimeAndSoundAndLeaves) {
    for (AdEvent ending : {AdEvent::InterstitialClosed, AdEvent::InterstitialClicked, AdEvent::InterstitialLoadFailed,
                           AdEvent::InterstitialShowFailed}) {
        SCOPED_TRACE(adEventName(ending));
        // Set on each pass, so that no case depends on what the one before did to the flag.
        ads.interstitialReady = true;
        play->toMainMenu();
        EXPECT_EQ(ads.calls.back(), "showInterstitial");
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(Audio::current()->paused());
        rt.runFor(0.5);  // the advertisement is on screen: the game stands still
        EXPECT_NE(rt.world().sceneName(), "Menu");
        // Opening and showing are not endings: after both, time must still stand at 0.
        ads.post(AdEvent::InterstitialOpened);
        ads.post(AdEvent::InterstitialShowSucceeded);
        rt.step();
        EXPECT_EQ(Time::timeScale(), 0.0f);
        ads.post(ending);
        rt.step();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(Audio::current()->paused());
        EXPECT_EQ(rt.world().sceneName(), "Menu");
        enterLevel();  // back in a level for the next case
    }
}

TEST_F(AdsFlow, ServiceStartsOnceAtLaunchWithTheBuildKeyAndHearsPauses) {
    auto& start = rt.world().createObject("Launcher").addComponent<StartTheApp>();
    rt.step();
    EXPECT_EQ(StartTheApp::appKey.size(), 8u);
    ASSERT_GE(ads.calls.size(), 2u);
    EXPECT_EQ(ads.calls[0], "requestAdvertiserId");
    // The order counts: the advertiser id is requested before the service is initialised.
    EXPECT_EQ(ads.calls[1], "initialise:" + StartTheApp::appKey);
    LogCapture log;
    // Called on the component itself, so this checks the handler alone; delivery through AppEvents
    // is checked in TheServiceStartsOnceAndHearsPausesInEveryScene.
    start.OnApplicationPause(true);
    EXPECT_EQ(ads.calls.back(), "pause");
    EXPECT_TRUE(log.containsInfo("paused: true"));
}

TEST_F(AdsFlow, ArrivingInAScenesResumesSound) {
    // Both values start away from the expected ones, so the arrival has to change each of them.
    Audio::current()->setPaused(true);
    Audio::current()->setVolume(0.2f);
    rt.world().createObject("Arrival").addComponent<LoadVideos>();
    rt.step();
    EXPECT_FALSE(Audio::current()->paused());
    EXPECT_EQ(Audio::current()->volume(), 1.0f);
}

TEST_F(AdsFlow, TheServiceStartsOnceAndHearsPausesInEveryScene) {
    // Replaces the fixture's plain menu with one that holds a launcher, so each visit creates
    // another StartTheApp.
    assets.file("scenes/Menu.json",
                R"({"objects": [{"name": "Launcher", "components": [{"type": "StartTheApp"}]}]})");
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(rt.loadScene("Menu"));
        rt.step();
        enterLevel();
        rt.step();
    }
    EXPECT_EQ(ads.count("initialise:" + StartTheApp::appKey), 1);
    // Sent while in the level, whose scene file has no launcher. A count of one each shows that a
    // listener outlives the menu and that the second visit added no second one.
    AppEvents::notifyPause(true);
    AppEvents::notifyPause(false);
    EXPECT_EQ(ads.count("pause"), 1);  // heard in the level
    EXPECT_EQ(ads.count("resume"), 1);
}

// The house's own promotion between a level and the menu speaks of a cellar still locked, and
// of Hard once every cellar is open; never of a cellar the player has already opened.
TEST(HousePromotion, PromotesTheNextLockedCellarOrHard) {
    struct Case {
        int lv2, lv3;
        const char* title;
    };
    // The pair 0, 1 shows the order of the checks: with II locked and III open, II is still the
    // one promoted.
    for (const Case c : {Case{0, 0, "CELLAR II AWAITS"}, Case{0, 1, "CELLAR II AWAITS"},
                         Case{1, 0, "CELLAR III AWAITS"}, Case{1, 1, "SHE WAITS ON HARD"}}) {
        SCOPED_TRACE(c.title);
        Runtime rt;
        HouseAdsSettings s;
        // With no preload time, the single step after loadInterstitial is enough to make the
        // advertisement ready.
        s.preloadSeconds = 0;
        auto& ads = Ads::install(std::make_unique<HouseAds>(s));
        Prefs::setInt(prefkeys::lv2Unlocked, c.lv2);
        Prefs::setInt(prefkeys::lv3Unlocked, c.lv3);
        ASSERT_TRUE(rt.loadScene("DoorTest"));
        ads.loadInterstitial();
        rt.step();
        ASSERT_TRUE(ads.isInterstitialReady());
        rt.world().findPath("LevelHud/Controller")->getComponent<PlayAds>()->toMainMenu();
        rt.step();
        GameObject* title = rt.world().findPath("HouseAdInterstitial/Panel/Promotion/Title");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->getComponent<Text>()->text, c.title);
    }
}
