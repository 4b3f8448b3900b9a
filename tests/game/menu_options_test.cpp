#include "engine/app/AppEvents.h"
#include "engine/ui/Slider.h"
#include "game/player/NewJoystickScript.h"
#include "game/state/saveSensitivityData.h"
#include "menu_fixture.h"

using namespace engine;
using namespace game;

namespace {
// The options menu, the are-you-sure panel and the quit menu of the level HUD, in the test level.
struct Options : menutest::MenuScene {
    void SetUp() override {
        MenuScene::SetUp();
        Prefs::setInt(prefkeys::SensSlideData, 220);
        ASSERT_TRUE(rt.loadScene("DoorTest"));
        rt.step();
    }
    GameObject& hud(const std::string& path) { return at("LevelHud/" + path); }
    void press(const std::string& path) {
        hud(path).getComponent<Button>()->click();
        rt.step();
    }
    // The phone's back key (a desktop's Escape pauses and goes back a page instead).
    void pressBack() {
        Input::setTouchOnly(true);
        Input::Driver::key(Key::Escape, true);
        rt.step();
        Input::Driver::key(Key::Escape, false);
        rt.step();
        Input::setTouchOnly(false);
    }
    bool hudShown(const std::string& path) { return hud(path).activeInHierarchy(); }
    bool joystickShown() { return shown("Player/PlayerUI/Joystick"); }
    NewJoystickScript& stick() {
        return *at("Player/PlayerUI/Joystick").getComponent<NewJoystickScript>();
    }
    saveSensitivityData& holder() {
        return *at("Player/Sensitivity").getComponent<saveSensitivityData>();
    }
    // Which of the level's panels are up, and whether the controls are there.
    std::string state() {
        std::string s;
        for (const char* p : {"Options", "AreYouSure", "QuitMenu"})
            if (hudShown(p)) s += std::string(p) + " ";
        s += hudShown("OptionButton") ? "button " : "";
        s += joystickShown() ? "stick " : "";
        s += Time::timeScale() == 0 ? "frozen" : "running";
        return s;
    }
};
}  // namespace

TEST_F(Options, PauseMenuFreezesTheLevelAndEveryWayOutRestoresIt) {
    EXPECT_EQ(state(), "button stick running");
    EXPECT_EQ(holder().sliderValue, 220);  // the saved sensitivity

    press("OptionButton");
    EXPECT_EQ(state(), "Options frozen");
    EXPECT_TRUE(Audio::current()->paused());  // the ambience and the drone stand still too
    rt.runFor(0.5);  // frozen: the level's time stands still, the menu answers
    EXPECT_EQ(hud("Options/Dialog/Sensitivity").getComponent<Slider>()->value(), 220);

    // Moving the slider changes the sensitivity at once; closing saves it, cut to a whole number.
    hud("Options/Dialog/Sensitivity").getComponent<Slider>()->setValue(123.9f);
    EXPECT_FLOAT_EQ(holder().sliderValue, 123.9f);
    stick().inputDir = {0.7f, 0.7f};
    press("Options/Dialog/Resume");
    EXPECT_EQ(state(), "button stick running");
    EXPECT_FALSE(Audio::current()->paused());
    EXPECT_EQ(Prefs::getInt(prefkeys::SensSlideData), 123);
    EXPECT_EQ(stick().inputDir, Vec2(0));  // the stick comes back centred

    // Saved on every close, changed or not.
    Prefs::setInt(prefkeys::SensSlideData, 999);
    press("OptionButton");
    press("Options/Dialog/Resume");
    EXPECT_EQ(Prefs::getInt(prefkeys::SensSlideData), 123);
}

TEST_F(Options, LeavingTheLevelAsksFirstAndSavesTheSensitivity) {
    ads.calls.clear();
    press("OptionButton");
    press("Options/Dialog/MainMenu");
    EXPECT_EQ(state(), "AreYouSure frozen");
    // Preloaded for the way out: by the button, and by the yes button when it first comes up.
    EXPECT_EQ(ads.count("loadInterstitial"), 2);
    press("AreYouSure/Dialog/No");
    EXPECT_EQ(state(), "Options frozen");

    holder().sliderValue = -4.7f;
    press("Options/Dialog/MainMenu");
    hud("AreYouSure/Dialog/Yes").getComponent<Button>()->click();
    EXPECT_EQ(Prefs::getInt(prefkeys::SensSlideData), -4);
    rt.step();
    EXPECT_EQ(rt.world().sceneName(), scenes::Menu);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(Options, BackKeyInTheLevelAsksToQuitAndStayReturnsToTheCellar) {
    press("OptionButton");
    pressBack();
    EXPECT_EQ(state(), "QuitMenu frozen");  // the options menu makes way for the question
    EXPECT_TRUE(Audio::current()->paused());

    // Stay gives back what the key took: the options menu, still frozen and silent.
    press("QuitMenu/Dialog/Stay");
    EXPECT_EQ(state(), "Options frozen");
    EXPECT_TRUE(Audio::current()->paused());
    press("Options/Dialog/Resume");
    EXPECT_EQ(state(), "button stick running");
    EXPECT_FALSE(Audio::current()->paused());

    // The back key during play freezes it too.
    pressBack();
    EXPECT_EQ(state(), "QuitMenu button stick frozen");
    press("QuitMenu/Dialog/Quit");
    EXPECT_TRUE(rt.quitRequested());
}

TEST_F(Options, LeavingTheGameOpensTheOptionsMenuAndComingBackLeavesItOpen) {
    auto away = [&] {
        AppEvents::notifyPause(true);
        rt.runFor(0.5);
        AppEvents::notifyPause(false);
        rt.step();
    };
    away();
    EXPECT_EQ(state(), "Options frozen");
    EXPECT_TRUE(Audio::current()->paused());
    press("Options/Dialog/Resume");
    EXPECT_EQ(state(), "button stick running");

    // A game already frozen by the quit question is left as it is.
    pressBack();
    away();
    EXPECT_EQ(state(), "QuitMenu button stick frozen");
    press("QuitMenu/Dialog/Stay");
    EXPECT_EQ(state(), "button stick running");
    EXPECT_FALSE(Audio::current()->paused());
}
