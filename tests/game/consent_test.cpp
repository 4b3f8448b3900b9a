/*
 * Loads the Menu scene through the fixture to check the consent question and the link to the
 * maker's page, and turns a rotater in bare worlds of its own. The consent tests store an answer
 * first and launch afterwards, because the page shown at start depends on the stored number. They
 * then press buttons and compare the visible pages, the recorded ad calls and the sounds. Those
 * records live as long as the test, so they are emptied wherever a later check would trip over old
 * entries.
 */
#include "BuildSettings.h"
#include "engine/app/desktop/OpenUrl.h"
#include "game/ads/clickMoreInfo.h"
#include "game/ads/rotater.h"
#include "menu_fixture.h"

using namespace engine;
using namespace game;
using menutest::kClick;

namespace {
struct Consent : menutest::MenuScene {
    // The empty body keeps the set-up of MenuScene from running, so each test can choose the
    // stored answer before it calls launch().
    void SetUp() override {}  // a first launch: nothing stored
    void launch() {
        ASSERT_TRUE(rt.loadScene("Menu"));
        rt.step();
        // The result is dropped on purpose: later checks of sounds() are meant to compare only
        // what follows the launch.
        sounds();
    }
    std::int32_t answered() { return Prefs::getInt(prefkeys::GDPRoption); }
};
}  // namespace

TEST_F(Consent, AskedOnFirstLaunchThenNeverAgainWhateverTheAnswer) {
    struct Case {
        const char* answer;
        const char* passed;
    };
    for (const Case c : {Case{"Accept", "consent:true"}, Case{"Reject", "consent:false"}}) {
        SCOPED_TRACE(c.answer);
        // Both cases share one store. Without this reset the 1 left by Accept would make the
        // Reject pass start on MainMenu.
        Prefs::setInt(prefkeys::GDPRoption, 0);
        launch();
        EXPECT_EQ(pages(), std::vector<std::string>{"Consent"});
        EXPECT_EQ(ads.count("consent:true") + ads.count("consent:false"),
                  0);  // nothing passed at start
        click(std::string("Consent/Dialog/") + c.answer);
        EXPECT_EQ(ads.calls.back(), c.passed);
        EXPECT_EQ(answered(), 1);  // the same 1 either way
        EXPECT_EQ(pages(), std::vector<std::string>{"MainMenu"});
        EXPECT_TRUE(sounds().empty());

        launch();
        EXPECT_EQ(pages(), std::vector<std::string>{"MainMenu"});
        // Otherwise the "consent:true" of the first pass would break the zero count at the start
        // of the second.
        ads.calls.clear();
    }
    Prefs::setInt(prefkeys::GDPRoption, 5);  // any answer stored counts
    launch();
    EXPECT_EQ(pages(), std::vector<std::string>{"MainMenu"});
}

TEST_F(Consent, PrivacyButtonAsksAgainAndPassesTheNewAnswer) {
    Prefs::setInt(prefkeys::GDPRoption, 1);
    launch();
    click("MainMenu/Privacy");
    EXPECT_EQ(pages(), std::vector<std::string>{"Consent"});
    EXPECT_EQ(sounds(), std::vector<std::string>{kClick});
    click("Consent/Dialog/Reject");
    EXPECT_EQ(ads.calls.back(), "consent:false");
    EXPECT_FALSE(ads.consent());
    click("MainMenu/Privacy");
    click("Consent/Dialog/Accept");
    EXPECT_TRUE(ads.consent());
    EXPECT_EQ(pages(), std::vector<std::string>{"MainMenu"});
}

TEST_F(Consent, MoreInformationOpensTheMakersPageAndStaysPut) {
    Prefs::setInt(prefkeys::GDPRoption, 1);
    launch();
    LogCapture log;
    click("MainMenu/MoreInfo");
    // Without a window the address is reported instead of opened.
    EXPECT_TRUE(log.containsInfo(std::string("open url: ") + buildsettings::makerUrl));
    EXPECT_EQ(pages(), std::vector<std::string>{"MainMenu"});
    EXPECT_FALSE(shown("MainMenu/NoBrowser"));
}

// Where no browser opens, the menu says so and gives the address; the word goes after a while.
TEST_F(Consent, MoreInformationWithoutABrowserSaysSo) {
    Prefs::setInt(prefkeys::GDPRoption, 1);
    launch();
    engine::detail::setUrlOpener([](const std::string&) { return false; });
    click("MainMenu/MoreInfo");
    // Put back before the assertions: a failing ASSERT_TRUE leaves the test at once, and the
    // failing opener would stay for later tests.
    engine::detail::setUrlOpener({});
    ASSERT_TRUE(shown("MainMenu/NoBrowser"));
    EXPECT_NE(label("MainMenu/NoBrowser").find(buildsettings::makerUrl), std::string::npos);
    EXPECT_NE(label("MainMenu/NoBrowser").find("No web browser"), std::string::npos);
    rt.runFor(clickMoreInfo::kNoticeSeconds + 0.1);
    EXPECT_FALSE(shown("MainMenu/NoBrowser"));
}

TEST(Rotater, TurnsAboutWorldAxesAtTheSameSpeedAtAnyFrameRate) {
    auto turned = [&](bool manual, float fps, bool holdRight) {
        Runtime local;
        GameObject& o = local.world().createObject("Turning");
        o.transform().setPosition({5, 1, 2});
        auto& r = o.addComponent<rotater>();
        // Three different speeds, so swapped axes cannot pass. xSpeed drives the turn about the y
        // axis and ySpeed the one about x, as the expected step below shows.
        r.xSpeed = 90, r.ySpeed = 30, r.zSpeed = 10, r.manual = manual;
        Input::Driver::key(Key::D, holdRight);
        for (int i = 0; i < int(fps); ++i) local.step(1.0f / fps);
        Input::Driver::key(Key::D, false);
        EXPECT_EQ(o.transform().position(), Vec3(5, 1, 2));
        return o.transform().rotation();
    };
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // of 0.99999 allows about half a degree between the two.
    auto same = [](Quat a, Quat b) { return std::abs(glm::dot(a, b)) > 0.99999f; };

    // One second: 30° about x, then 90° about y, then 10° about z, each a world axis, per frame.
    const Quat at60 = turned(false, 60, false), at30 = turned(false, 30, false);
    EXPECT_TRUE(same(at60, at30));
    const Quat step = glm::angleAxis(glm::radians(10.0f / 60), Vec3(0, 0, 1)) *
                      glm::angleAxis(glm::radians(90.0f / 60), Vec3(0, 1, 0)) *
                      glm::angleAxis(glm::radians(30.0f / 60), Vec3(1, 0, 0));
    Quat expected = kIdentityQuat;
    // Multiplying the step on the left turns about world axes; on the right it would turn about
    // the object's own.
    for (int i = 0; i < 60; ++i) expected = step * expected;
    EXPECT_TRUE(same(at60, expected));

    // By hand: the right key turns about the up axis only; with no key nothing turns.
    EXPECT_TRUE(same(turned(true, 60, true), glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0))));
    EXPECT_TRUE(same(turned(true, 60, false), kIdentityQuat));
}
