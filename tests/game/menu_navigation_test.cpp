/*
 * Walks between the menu pages with clicks and the back key, and checks that quitting, pausing and
 * resuming reach the runtime, the time scale and the audio. The last test starts timed loaders by
 * hand and samples the scene name just before and just after each delay. Simulated time moves only
 * when the runtime is stepped or run, which makes those narrow windows dependable.
 */
#include "game/menu/ClickEasyButton.h"
#include "game/menu/ClickOK.h"
#include "game/menu/WhatLevelIsVald.h"
#include "game/state/BetweenScenesValues.h"
#include "menu_fixture.h"

using namespace engine;
using namespace game;
using menutest::kBack;
using menutest::kClick;

namespace {
struct Navigation : menutest::MenuScene {
    // The phone's back key (a desktop's Escape pauses and goes back a page instead).
    void pressBack() {
        // Touch-only mode must be on before the key goes down and stay on until its release has
        // been processed. It is switched off again because the setting is global and would change
        // how later tests read Escape.
        Input::setTouchOnly(true);
        Input::Driver::key(Key::Escape, true);
        rt.step();
        Input::Driver::key(Key::Escape, false);
        rt.step();
        Input::setTouchOnly(false);
    }
};
}  // namespace

TEST_F(Navigation, HelpOpensAndClosesFromTheMainMenu) {
    open();
    click("MainMenu/Help");
    EXPECT_EQ(pages(), std::vector<std::string>{"HelpMenu"});
    click("HelpMenu/Dialog/Close");
    EXPECT_EQ(pages(), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(sounds(), (std::vector<std::string>{kClick, kBack}));
}

TEST_F(Navigation, BackKeyAsksToQuitAndStayLeadsBackToWhereThePlayerWas) {
    open();
    click("MainMenu/Play");
    pressBack();
    EXPECT_EQ(pages(), (std::vector<std::string>{"LevelsMenu", "QuitMenu"}));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(Audio::current()->paused());
    // Half a second runs at time scale 0, so the Stay click below is made after frames have passed
    // in the frozen state.
    rt.runFor(0.5);  // the menu still answers while the game stands still

    click("QuitMenu/Dialog/Stay");
    EXPECT_EQ(pages(), std::vector<std::string>{"LevelsMenu"});
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Audio::current()->paused());
    EXPECT_FALSE(rt.quitRequested());
}

TEST_F(Navigation, QuitOnTheMainMenuEndsTheApplication) {
    open();
    click("MainMenu/Quit");
    EXPECT_TRUE(rt.quitRequested());
    EXPECT_EQ(sounds(), std::vector<std::string>{kBack});
}

TEST_F(Navigation, QuitInTheQuitMenuEndsTheApplication) {
    open();
    pressBack();
    click("QuitMenu/Dialog/Quit");
    EXPECT_TRUE(rt.quitRequested());
}

// The timed loaders that nothing in the game starts still do what they say when started.
TEST_F(Navigation, DormantLoadersWaitAndLoadTheirScene) {
    for (const char* s : {"MainMenu", "Hotel", "Farm"})
        assets.file(std::string("scenes/") + s + ".json", R"({"objects": []})");
    open();
    BetweenScenesValues::choose(BetweenScenesValues::Difficulty::Hard);
    auto& holder = rt.world().createObject("Loaders");
    auto& easy = holder.addComponent<ClickEasyButton>();
    // With both flags set, the lower level wins: Level2 is loaded below.
    easy.cellar2Level = easy.cellar3Level = true;
    callOp(easy, "play");
    // 1.9 s is too early and 1.9 + 0.2 = 2.1 s is late enough, which pins the delay near two
    // seconds.
    rt.runFor(1.9);
    EXPECT_EQ(rt.world().sceneName(), "Menu");
    rt.runFor(0.2);
    EXPECT_EQ(rt.world().sceneName(), "Level2");
    EXPECT_EQ(BetweenScenesValues::chosen(), BetweenScenesValues::Difficulty::Hard);  // left alone

    struct Case {
        bool warehouse, hotel, yard, swamp;
        const char* scene;
    };
    // Two flags are set at once to fix the precedence: hotel goes before yard, and yard before
    // swamp.
    for (const Case c :
         {Case{false, true, true, false, "Hotel"}, Case{false, false, true, true, "Farm"},
          Case{false, false, false, false, nullptr}}) {
        // Each case starts from the menu again, so the scene loaded by the previous one cannot
        // pass for this one's result.
        ASSERT_TRUE(rt.loadScene("Menu"));
        auto& which = rt.world().createObject("Which").addComponent<WhatLevelIsVald>();
        which.warehouse = c.warehouse, which.hotel = c.hotel, which.yard = c.yard,
        which.swamp = c.swamp;
        callOp(which, "play");
        EXPECT_EQ(rt.world().runningSequenceCount() > 0,
                  c.scene != nullptr);  // none chosen: over at once
        rt.runFor(2.1);
        EXPECT_EQ(rt.world().sceneName(), c.scene ? c.scene : "Menu");
    }

    ASSERT_TRUE(rt.loadScene("Menu"));
    callOp(rt.world().createObject("Ok").addComponent<ClickOK>(), "mainMenu");
    // This loader waits longer: still the menu at 3.9 s, changed by 4.1 s.
    rt.runFor(3.9);
    EXPECT_EQ(rt.world().sceneName(), "Menu");
    rt.runFor(0.2);
    EXPECT_EQ(rt.world().sceneName(), "MainMenu");
    // Clears the static choice made above, which would otherwise reach the next test.
    BetweenScenesValues::choose(BetweenScenesValues::Difficulty::None);
}
