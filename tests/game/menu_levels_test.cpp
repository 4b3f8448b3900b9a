/*
 * Drives the level selection of the menu by clicking its buttons, then compares the pages on
 * screen, the sounds, the labels and the stored values with what is expected. A click on a level
 * leads to the difficulty page, an unlock offer or a refusal, depending on the stored flag and
 * balance; a difficulty click then loads the level. The unlock flags and the balance live in
 * Prefs, while the chosen difficulty lives in static values that outlast a scene, so each test
 * opens the menu with its own starting values.
 */
#include "engine/core/Assets.h"
#include "game/menu/ClickEasyMediumOrHard.h"
#include "game/menu/UnlockLevel2.h"
#include "game/menu/UnlockLevel3.h"
#include "game/state/BetweenScenesValues.h"
#include "menu_fixture.h"

using namespace engine;
using namespace game;
using menutest::kBack;
using menutest::kClick;
using menutest::kDifficulty;

namespace {
struct Levels : menutest::MenuScene {
    // The difficulty is static and would leak into the next test, so it is reset once the scene
    // fixture has been torn down.
    void TearDown() override {
        MenuScene::TearDown();
        BetweenScenesValues::choose(BetweenScenesValues::Difficulty::None);
    }
    ClickEasyMediumOrHard& chooser() {
        return *at("DifficultyMenu").getComponent<ClickEasyMediumOrHard>();
    }
    // The results follow the order of the paths, which takes in Back as well as the three levels;
    // the vectors compared with it need four entries.
    std::vector<bool> levelButtonsInteractable() {
        std::vector<bool> out;
        for (const char* b :
             {"LevelsMenu/Level1", "LevelsMenu/Level2", "LevelsMenu/Level3", "LevelsMenu/Back"})
            out.push_back(button(b).isInteractable());
        return out;
    }
    // Reads the price from the component on the offer's Yes button, so tests follow the value set
    // in the scene. The level must be 2 or 3: anything but 2 is read as level 3.
    std::int32_t cost(int level) {
        GameObject& yes = at("LevelsMenu/UnlockOffer" + std::to_string(level) + "/Dialog/Yes");
        return level == 2 ? yes.getComponent<UnlockLevel2>()->cellar2Costs
                          : yes.getComponent<UnlockLevel3>()->cellar3Costs;
    }
};
const std::vector<bool> kAll(4, true), kNone(4, false);
}  // namespace

// Each level button against the stored unlock flag and balance.
TEST_F(Levels, LevelButtonsFollowTheUnlockFlagAndTheThreshold) {
    // A flag of 1 opens the level even with a balance of 0. With flag 0 the balance decides: 25000
    // brings the offer, 24999 the refusal.
    struct Case {
        int level;
        std::int32_t flag, balance;
        std::vector<std::string> pages;  // on screen afterwards
        bool sound;
        int chosen;  // the level the difficulty buttons will start (0: none chosen)
    };
    const std::vector<std::string> levels{"LevelsMenu"}, difficulty{"DifficultyMenu"};
    const Case cases[] = {
        {1, 0, 0, difficulty, true, 1},
        {2, 1, 0, difficulty, true, 2},
        {3, 1, 0, difficulty, true, 3},
        {2, 0, 25000, {"LevelsMenu", "LevelsMenu/UnlockOffer2"}, false, 0},
        {3, 0, 25000, {"LevelsMenu", "LevelsMenu/UnlockOffer3"}, false, 0},
        {2, 0, 24999, {"LevelsMenu", "LevelsMenu/NotEnough"}, false, 0},
        {3, 0, -3, {"LevelsMenu", "LevelsMenu/NotEnough"}, false, 0},
        {2, 2, 99999, levels, false, 0},  // a flag the game never writes: nothing at all
        {3, -1, 99999, levels, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", flag " + std::to_string(c.flag) +
                     ", balance " + std::to_string(c.balance));
        // The flag goes to the level under test alone; the other locked level keeps 0, and level 1
        // has no flag to set.
        open(c.balance, c.level == 2 ? c.flag : 0, c.level == 3 ? c.flag : 0);
        click("MainMenu/Play");
        // Reading the sounds also empties the list, so the click on Play is dropped and only the
        // level button's own sound is compared below.
        sounds();
        click("LevelsMenu/Level" + std::to_string(c.level));
        EXPECT_EQ(pages(), c.pages);
        EXPECT_EQ(sounds(),
                  c.sound ? std::vector<std::string>{kClick} : std::vector<std::string>{});
        // Two pages on screen mean that a dialog lies over the level page; the four buttons
        // beneath it must then be disabled.
        const bool overlay = c.pages.size() == 2;
        EXPECT_EQ(levelButtonsInteractable(), overlay ? kNone : kAll);
        EXPECT_EQ(chooser().cellar1Level, c.chosen == 1);
        EXPECT_EQ(chooser().cellar2Level, c.chosen == 2);
        EXPECT_EQ(chooser().cellar3Level, c.chosen == 3);
        EXPECT_EQ(balance(), c.balance);  // nothing is spent on the way
    }
}

TEST_F(Levels, UnlockingTakesTheSceneSetPriceEvenBelowZero) {
    open(25000);
    click("MainMenu/Play");
    EXPECT_EQ(label("LevelsMenu/PointsValue"), "25000");
    EXPECT_TRUE(shown("LevelsMenu/Level2/Lock"));
    EXPECT_TRUE(shown("LevelsMenu/PointsValue"));
    const std::int32_t price2 = cost(2);
    // A price of zero would let the balance check below pass without anything being taken.
    ASSERT_GT(price2, 0);
    ASSERT_LE(price2, 25000);  // the menu's own prices never take a balance below zero

    // With exactly 25000 points the threshold is just met, so the offer comes up rather than the
    // refusal.
    click("LevelsMenu/Level2");
    sounds();
    click("LevelsMenu/UnlockOffer2/Dialog/Yes");
    EXPECT_EQ(sounds(), std::vector<std::string>{kClick});
    EXPECT_EQ(Prefs::getInt(prefkeys::lv2Unlocked), 1);
    EXPECT_EQ(balance(), 25000 - price2);
    EXPECT_EQ(label("LevelsMenu/PointsValue"), std::to_string(25000 - price2));
    EXPECT_EQ(pages(), std::vector<std::string>{"LevelsMenu"});
    EXPECT_FALSE(shown("LevelsMenu/Level2/Lock"));
    EXPECT_EQ(levelButtonsInteractable(), kAll);
    EXPECT_TRUE(shown("LevelsMenu/PointsValue"));  // level 3 is still locked

    // The threshold is 25000 whatever the price: with a price above the balance it goes negative.
    Prefs::setInt(prefkeys::stcPoints, 25000);
    // The price is raised on the live component after the menu has opened; the Yes button must
    // read it at the click.
    at("LevelsMenu/UnlockOffer3/Dialog/Yes").getComponent<UnlockLevel3>()->cellar3Costs = 30000;
    click("LevelsMenu/Level3");
    click("LevelsMenu/UnlockOffer3/Dialog/Yes");
    // 25000 - 30000 = -5000: the price is subtracted in full, with no stop at zero.
    EXPECT_EQ(balance(), -5000);
    EXPECT_EQ(label("LevelsMenu/PointsValue"), "-5000");
    EXPECT_EQ(Prefs::getInt(prefkeys::lv3Unlocked), 1);
    // Nothing is locked now: the balance stays, and the word on opening cellars goes.
    EXPECT_FALSE(shown("LevelsMenu/Level3/Lock"));
    // The hint is checked only after a further frame, whereas the lock above is already gone after
    // the click.
    rt.step();
    EXPECT_FALSE(shown("LevelsMenu/LockHint"));
    EXPECT_TRUE(shown("LevelsMenu/PointsCaption"));
    EXPECT_TRUE(shown("LevelsMenu/PointsValue"));

    // The same button that made the offer now goes straight to the difficulty page, because the
    // flag is stored.
    click("LevelsMenu/Level3");
    EXPECT_EQ(pages(), std::vector<std::string>{"DifficultyMenu"});
    EXPECT_TRUE(chooser().cellar3Level);
}

TEST_F(Levels, DecliningOrBeingToldNoStoresNothing) {
    // 30000 is above the threshold, so level 3 brings its offer and there is something to decline.
    open(30000);
    click("MainMenu/Play");
    click("LevelsMenu/Level3");
    sounds();
    click("LevelsMenu/UnlockOffer3/Dialog/No");
    EXPECT_EQ(sounds(), std::vector<std::string>{kBack});
    EXPECT_EQ(pages(), std::vector<std::string>{"LevelsMenu"});
    EXPECT_EQ(levelButtonsInteractable(), kAll);
    // Both offers go, whichever was up.
    at("LevelsMenu/UnlockOffer2").setActive(true);
    // Clicks alone put up one offer at a time, so both are switched on by hand to see that a
    // single No closes the pair.
    at("LevelsMenu/UnlockOffer3").setActive(true);
    click("LevelsMenu/UnlockOffer2/Dialog/No");
    EXPECT_EQ(pages(), std::vector<std::string>{"LevelsMenu"});
    EXPECT_EQ(balance(), 30000);
    EXPECT_EQ(Prefs::getInt(prefkeys::lv2Unlocked), 0);
    EXPECT_EQ(Prefs::getInt(prefkeys::lv3Unlocked), 0);

    // The balance is changed while the menu is open: level 2 must read the stored 10 at the click
    // and refuse.
    Prefs::setInt(prefkeys::stcPoints, 10);
    click("LevelsMenu/Level2");
    click("LevelsMenu/NotEnough/Dialog/OK");
    EXPECT_EQ(pages(), std::vector<std::string>{"LevelsMenu"});
    EXPECT_EQ(levelButtonsInteractable(), kAll);
}

TEST_F(Levels, LockLabelsAndBalanceAreSetWhenPlayIsPressed) {
    // Both levels start unlocked, and the negative balance must be shown with its sign.
    open(-42, 1, 1);
    click("MainMenu/Play");
    EXPECT_EQ(label("LevelsMenu/PointsValue"), "-42");
    EXPECT_FALSE(shown("LevelsMenu/Level2/Lock"));
    EXPECT_FALSE(shown("LevelsMenu/Level3/Lock"));
    EXPECT_TRUE(shown("LevelsMenu/PointsValue"));
    rt.step();
    EXPECT_FALSE(shown("LevelsMenu/LockHint"));  // nothing left to unlock

    // Nothing but Play and unlocking updates them.
    Prefs::setInt(prefkeys::lv3Unlocked, 0);
    Prefs::setInt(prefkeys::stcPoints, 7);
    // Several frames pass, so a label refreshed on each frame would show up here as a change from
    // -42.
    rt.runFor(0.2);
    EXPECT_FALSE(shown("LevelsMenu/Level3/Lock"));
    EXPECT_EQ(label("LevelsMenu/PointsValue"), "-42");
    click("LevelsMenu/Back");
    click("MainMenu/Play");
    EXPECT_TRUE(shown("LevelsMenu/Level3/Lock"));
    EXPECT_EQ(label("LevelsMenu/PointsValue"), "7");
    rt.step();
    EXPECT_TRUE(shown("LevelsMenu/LockHint"));
}

TEST_F(Levels, ADifficultyIsStoredAndTheChosenLevelLoads) {
    struct Case {
        int level;
        const char* button;
        BetweenScenesValues::Difficulty chosen;
    };
    // Each level and each difficulty appears once, so a mix-up between buttons or between levels
    // shows.
    const Case cases[] = {{1, "Medium", BetweenScenesValues::Difficulty::Medium},
                          {2, "Easy", BetweenScenesValues::Difficulty::Easy},
                          {3, "Hard", BetweenScenesValues::Difficulty::Hard}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // A difficulty chosen earlier in the run is replaced, not added to.
        BetweenScenesValues::difficultyEasy = BetweenScenesValues::difficultyMedium =
            BetweenScenesValues::difficultyHard = true;
        open(0, 1, 1);
        click("MainMenu/Play");
        click("LevelsMenu/Level" + std::to_string(c.level));
        sounds();
        // Clicked directly instead of through click(), because the checks below must see the menu
        // before the frame ends and the level replaces it.
        button(std::string("DifficultyMenu/") + c.button)
            .click();  // loads at the end of this frame
        EXPECT_EQ(sounds(), std::vector<std::string>{kDifficulty});
        EXPECT_EQ(BetweenScenesValues::chosen(), c.chosen);
        // The flags add up as 0 or 1 each. The sum was 3 before the click, so 1 shows that the two
        // stale ones were cleared.
        EXPECT_EQ(BetweenScenesValues::difficultyEasy + BetweenScenesValues::difficultyMedium +
                      BetweenScenesValues::difficultyHard,
                  1);
        // The four buttons go before the load, so no second choice can be made.
        for (const char* b : {"Easy", "Medium", "Hard", "Back"})
            EXPECT_FALSE(shown(std::string("DifficultyMenu/") + b)) << b;
        EXPECT_TRUE(shown("DifficultyMenu/Loading"));
        rt.step();
        EXPECT_EQ(rt.world().sceneName(), "Level" + std::to_string(c.level));
    }
}

TEST_F(Levels, BackButtonsWalkBackUpTheMenus) {
    open();
    click("MainMenu/Play");
    click("LevelsMenu/Level1");
    // Drops the sounds of the way in, leaving just the two back sounds for the last check.
    sounds();
    click("DifficultyMenu/Back");
    EXPECT_EQ(pages(), std::vector<std::string>{"LevelsMenu"});
    click("LevelsMenu/Back");
    EXPECT_EQ(pages(), std::vector<std::string>{"MainMenu"});
    EXPECT_EQ(sounds(), (std::vector<std::string>{kBack, kBack}));

    // With no level chosen (a fresh menu scene), a difficulty loads nothing.
    open();
    // Opening the page by hand skips the level buttons, the only step here that would choose a
    // level.
    at("DifficultyMenu").setActive(true);
    click("DifficultyMenu/Hard");
    rt.step();
    EXPECT_EQ(rt.world().sceneName(), "Menu");
}

// The door test level stands in for the first cellar, which starts up like every level.
TEST_F(Levels, TheLevelStartsWithTheDifficultyChosenInTheMenu) {
    auto level = Assets::readText("scenes/DoorTest.json");
    ASSERT_TRUE(level);
    // The door test's text is served under the first level's path, so the menu's normal load finds
    // it.
    assets.file("scenes/Level1.json", *level);
    open();
    click("MainMenu/Play");
    click("LevelsMenu/Level1");
    // Capturing starts after the menu is up, so messages from opening it cannot satisfy or spoil
    // the checks below.
    LogCapture log;
    click("DifficultyMenu/Medium");
    rt.step();
    EXPECT_EQ(rt.world().sceneName(), "Level1");
    EXPECT_TRUE(log.containsInfo("MEDIUM"));
    EXPECT_FALSE(log.containsInfo("EASY"));
    EXPECT_EQ(log.warningCount(), 0);
}
