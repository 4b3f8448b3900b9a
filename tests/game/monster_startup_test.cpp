// Level start-up: the picture fades in and the menu's difficulty becomes the monster's drain.
#include <gtest/gtest.h>

#include "game/monster/WhenSceenStart.h"
#include "game/state/BetweenScenesValues.h"
#include "monster_fixture.h"

using namespace engine;
using game::BetweenScenesValues;
using D = game::BetweenScenesValues::Difficulty;

namespace {
// Splices two objects into kLevel: the FadeIn image as the HUD's first child and StartUp as the
// first root object. Each insert lands just behind an opening bracket, so the new text ends with a
// comma.
std::string startupLevel() {
    std::string s = monstertest::kLevel;
    // The Blood line is part of the search because the Player's list of children comes earlier in
    // the text.
    const std::string hud = R"("children": [
        { "name": "Blood",)";
    s.insert(
        s.find(hud) + std::string(R"("children": [)").size(),
        R"( { "name": "FadeIn", "components": [ { "type": "Image", "color": [0, 0, 0, 1] } ] },)");
    const std::string objects = R"("objects": [)";
    s.insert(s.find(objects) + objects.size(),
             R"( { "name": "StartUp", "components": [ { "type": "WhenSceenStart",
        "vorrelle": "Vorrelle", "fadeBlack": "HUD/FadeIn", "bloodScreen": "HUD/Blood" } ] },)");
    return s;
}

// The chosen difficulty is static and outlives each Level, so it is reset here to keep it from
// reaching the next test.
struct StartUp : ::testing::Test {
    void TearDown() override { BetweenScenesValues::choose(D::None); }
};
}  // namespace

TEST_F(StartUp, TheFirstChosenDifficultyBecomesTheDrainRates) {
    const struct {
        const char* name;
        bool easy, medium, hard;
        float nearRate, farRate;
        const char* line;  // null: no line
    } cases[] = {
        {"nothing chosen: the scene's own rates", false, false, false, 30, 15, nullptr},
        {"easy", true, false, false, 30, 15, "EASY"},
        {"medium", false, true, false, 60, 30, "MEDIUM"},
        {"hard", false, false, true, 100, 50, "HARD"},
        {"several set: easy is tested first", true, true, true, 30, 15, "EASY"},
        {"medium and hard: medium first", false, true, true, 60, 30, "MEDIUM"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set directly instead of through choose, so that several flags can be on at once.
        BetweenScenesValues::difficultyEasy = c.easy;
        BetweenScenesValues::difficultyMedium = c.medium;
        BetweenScenesValues::difficultyHard = c.hard;
        monstertest::Level lv(startupLevel());
        lv.npc->killTimeShortDist = 30;  // stands in for the scene's values
        lv.npc->killTimeLongDist = 15;
        LogCapture log;
        lv.rt.step();
        EXPECT_FLOAT_EQ(lv.npc->killTimeShortDist, c.nearRate);
        EXPECT_FLOAT_EQ(lv.npc->killTimeLongDist, c.farRate);
        // Counts all captured lines, so any other start-up message fails the row. For easy, whose
        // rates equal the scene's 30 and 15, the line is the only difference from no choice.
        EXPECT_EQ(log.lines().size(), c.line ? 1u : 0u);
        if (c.line) {
            EXPECT_EQ(log.count(c.line), 1);
        }
    }
}

// Easy is tested before medium, so a flag left over from the first choice would show as 30, 15 and
// EASY.
TEST_F(StartUp, MediumAfterEasyInTheSameRunGivesMedium) {
    BetweenScenesValues::choose(D::Easy);
    BetweenScenesValues::choose(D::Medium);
    monstertest::Level lv(startupLevel());
    LogCapture log;
    lv.rt.step();
    EXPECT_FLOAT_EQ(lv.npc->killTimeShortDist, 60);
    EXPECT_FLOAT_EQ(lv.npc->killTimeLongDist, 30);
    EXPECT_TRUE(log.containsInfo("MEDIUM"));
    EXPECT_FALSE(log.containsInfo("EASY"));
}

TEST_F(StartUp, BloodClearsInAFifthOfASecondAndTheBlackFadesOutInFour) {
    monstertest::Level lv(startupLevel());
    auto& blood = *lv.world.findPath("HUD/Blood")->getComponent<Image>();
    auto& black = *lv.world.findPath("HUD/FadeIn")->getComponent<Image>();
    // At the scene's positions the player faces her from 6 away, a sighting that would drain his
    // health and disturb the blood overlay.
    lv.npc->setEnabled(false);
    lv.rt.step();
    EXPECT_GT(blood.drawnAlpha(), 0.5f);
    lv.rt.runFor(0.25);
    EXPECT_EQ(blood.drawnAlpha(), 0);
    EXPECT_NEAR(black.drawnAlpha(), 1 - 0.25f / 4, 0.02);
    EXPECT_EQ(black.color.a, 1);  // the colour's alpha is left to others

    Time::setTimeScale(0);  // game time: a frozen game holds the fade
    lv.rt.runFor(1);
    EXPECT_NEAR(black.drawnAlpha(), 1 - 0.25f / 4, 0.02);
    Time::setTimeScale(1);
    // 0.25 + 1.75 gives 2 of the 4 seconds, hence half; the frozen second does not count. The next
    // 2.1 pass the end.
    lv.rt.runFor(1.75);
    EXPECT_NEAR(black.drawnAlpha(), 0.5f, 0.02);
    lv.rt.runFor(2.1);
    EXPECT_EQ(black.drawnAlpha(), 0);
}

TEST_F(StartUp, WithoutAMonsterItWarnsAndGoesOn) {
    BetweenScenesValues::choose(D::Hard);
    std::string scene = startupLevel();
    // Matching up to fadeBlack ties the search to StartUp, as PlayerHealth has the same vorrelle
    // entry. Only the reference goes; she stays in the level, so her rate can still be read, and
    // 30 instead of 100 shows that hard was not applied.
    scene.replace(scene.find(R"("vorrelle": "Vorrelle", "fadeBlack")"),
                  std::string(R"("vorrelle": "Vorrelle", )").size(), "");
    monstertest::Level lv(scene);
    LogCapture log;
    lv.rt.runFor(0.5);
    EXPECT_TRUE(log.containsWarning("WhenSceenStart on \"StartUp\": vorrelle has no NPCMovement"));
    EXPECT_FALSE(log.containsInfo("HARD"));
    EXPECT_FLOAT_EQ(lv.npc->killTimeShortDist, 30);
}
