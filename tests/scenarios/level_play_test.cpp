// The cellar levels played through their touch controls, from the menu to the menu. The game's
// autoplayer steers only as a player can: a finger held on the joystick walks, a finger dragged
// over the look area turns, a tap casts the interaction ray. With Vorrelle live on Easy it
// collects every book and the keys it needs, opens the doors (and the gate) on its way, looks
// away from her in time and leaves through the final door; the reward is paid and the menu
// follows 14 seconds after that last touch. On Hard, the player who stares at Vorrelle dies and
// is back in the menu 10 seconds later.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/app/AppEvents.h"
#include "engine/app/Runtime.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/PlayReport.h"
#include "game/health/PlayerHealth.h"
#include "game/monster/NPCMovement.h"
#include "game/player/CameraFollowExample.h"
#include "game/state/BetweenScenesValues.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

struct Play {
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());  // no interstitial is ready
    Runtime rt;
    World& w = rt.world();

    explicit Play(std::uint64_t seed) : rt(seeded(seed)) {}
    static RuntimeOptions seeded(std::uint64_t seed) {
        RuntimeOptions o;
        o.seeded = true;
        o.seed = seed;
        return o;
    }
    // A tap on a menu button where it shows on screen.
    void press(const std::string& path) {
        GameObject* o = w.findPath(path);
        Vec2 at;
        ASSERT_TRUE(o && rt.locatePress(*o, at)) << path;
        Input::Driver::touchDown(3, at);
        rt.step();
        Input::Driver::touchUp(3, at);
        rt.step();
    }
    // From the menu into a cellar (already unlocked) on the difficulty of `button`.
    void startLevel(const std::string& scene, const std::string& button) {
        Prefs::setInt("GDPRoption", 1);
        ASSERT_TRUE(rt.loadScene("Menu"));
        rt.runFor(0.5);
        press("Canvas/MainMenu/Play");
        press("Canvas/LevelsMenu/" + scene);
        press("Canvas/DifficultyMenu/" + button);
        ASSERT_TRUE(rt.runUntil([&] { return w.sceneName() == scene; }, 1));
    }
    void startLevel1(const std::string& button) { startLevel("Level1", button); }
    std::string field(const std::string& path) {
        std::string value;
        EXPECT_TRUE(readFieldByPath(w, path, value)) << value;
        return value;
    }
    void set(const std::string& assignment) {
        std::string error;
        EXPECT_TRUE(setFieldByPath(w, assignment, error)) << error;
    }
    void TearDownPlay() {
        game::BetweenScenesValues::choose(game::BetweenScenesValues::Difficulty::None);
    }
};

struct Level1Play : Play, ::testing::Test {
    Level1Play() : Play(11) {}
    void TearDown() override { TearDownPlay(); }
};

// One cellar on Easy under one seed (of Vorrelle, the random set-ups and the player's reactions).
struct LevelPlay : Play, ::testing::TestWithParam<std::tuple<std::string, int>> {
    LevelPlay() : Play(static_cast<std::uint64_t>(std::get<1>(GetParam()))) {}
    void TearDown() override { TearDownPlay(); }
};

}  // namespace

TEST_P(LevelPlay, WonOnEasyFromTheMenuWithVorrelleLiveAndPaidOnTheWayOut) {
    const std::string level = std::get<0>(GetParam());
    Prefs::setInt("stcPoints", 500);
    Prefs::setInt("lv2Unlocked", 1);  // bought before
    Prefs::setInt("lv3Unlocked", 1);
    LogCapture log;
    game::AutoplaySettings settings;
    settings.level = level;
    settings.difficulty = game::Difficulty::Easy;
    settings.seed = static_cast<std::uint64_t>(std::get<1>(GetParam()));
    game::Autoplayer bot(rt, settings);
    game::PlayReport report;
    rt.addFrameHook([&] { bot.frame(); });
    ASSERT_TRUE(rt.loadScene("Menu"));
    int reward = 0, loadsBefore = 0, loadsAtMenu = 0;
    double finalTouch = -1, menuAgain = -1;
    bool gatesGone = false;
    for (int i = 0; i < 60 * 900 && !bot.finished(); ++i) {
        rt.step();
        report.frame(w);
        if (w.sceneName() == level && reward == 0) {
            reward = std::stoi(field("VorrelleEnd.VorrelleEndScript.easyPoints"));
            // She is live: walking, reappearing and seeing as the scene sets her.
            EXPECT_GT(std::stof(field("Vorrelle.NPCMovement.moveSpeed")), 0);
            EXPECT_EQ(field("Vorrelle.NPCMovement.youAreDead"), "false");
        }
        if (finalTouch < 0 && !report.lines().empty() &&
            report.lines().back().find("final door opened") != std::string::npos) {
            finalTouch = Time::time();
            loadsBefore = ads.count("loadInterstitial");
            // The family vault's crypt lies behind a gate that the route must have opened.
            gatesGone = level != "Level3" || w.findPath("CryptGate/Gate") == nullptr;
        }
        if (menuAgain < 0 && report.levelLeft()) {
            menuAgain = Time::time();
            loadsAtMenu = ads.count("loadInterstitial");
        }
    }
    ASSERT_TRUE(bot.finished());
    ASSERT_EQ(bot.outcome(), game::Autoplayer::Outcome::Won)
        << bot.problem() << "\n"
        << ::testing::PrintToString(report.lines());
    const game::PlayReport::Summary& s = report.summary();
    EXPECT_TRUE(log.containsInfo("EASY"));
    EXPECT_EQ(s.books, 8);
    EXPECT_EQ(s.booksInLevel, 8);
    EXPECT_GT(s.doors, 0);
    EXPECT_GT(s.sightingsNear + s.sightingsFar, 0) << "she never showed";
    EXPECT_GT(bot.lookAways(), 0);
    EXPECT_TRUE(gatesGone) << "the crypt gate still stands";
    EXPECT_EQ(w.sceneName(), "Menu");
    ASSERT_GT(reward, 0);
    EXPECT_EQ(Prefs::getInt("stcPoints"), 500 + reward);
    EXPECT_EQ(s.points, reward);
    ASSERT_GT(finalTouch, 0);
    // The door's component sees the touch a frame after it lands.
    EXPECT_NEAR(menuAgain - finalTouch, 14.0, 2 * kFrame + 1e-6);
    EXPECT_EQ(loadsAtMenu, loadsBefore + 1);  // asked for on the way out
    EXPECT_EQ(ads.count("showInterstitial"), 0);
    EXPECT_EQ(log.warningCount(), 0);
    RecordProperty("summary", report.paragraph());
    std::printf("seed %d: %s\n", std::get<1>(GetParam()), report.paragraph().c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Cellars, LevelPlay,
    ::testing::Values(std::make_tuple("Level1", 11), std::make_tuple("Level1", 12),
                      std::make_tuple("Level2", 1), std::make_tuple("Level2", 2),
                      std::make_tuple("Level3", 1), std::make_tuple("Level3", 2)),
    [](const auto& run) {
        return std::get<0>(run.param) + "Seed" + std::to_string(std::get<1>(run.param));
    });

TEST_F(Level1Play, MeetingVorrelleOnHardKillsAndTheMenuFollowsTenSecondsAfterDeath) {
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(startLevel1("Hard"));
    GameObject* player = w.findPath("Player");
    GameObject* vorrelle = w.findPath("Vorrelle");
    GameObject* lookAt = w.findPath("Vorrelle/LookAt");
    auto* health = player->getComponent<game::PlayerHealth>();
    auto* npc = vorrelle->getComponent<game::NPCMovement>();
    ASSERT_TRUE(lookAt && health && npc);
    auto turnTo = [&](const Vec3& at) {
        Vec3 d = at - player->transform().position();
        d.y = 0;
        player->transform().setRotation(lookRotation(d));
    };

    // The player turns from the wall behind it, waits until she reappears close by on her
    // timer, then turns round to her and stares.
    turnTo(player->transform().position() + Vec3(-5, 0, 0));
    auto near = [&] {
        return glm::length(vorrelle->transform().position() - player->transform().position()) < 4;
    };
    ASSERT_TRUE(rt.runUntil(near, 40)) << "she never came";
    EXPECT_TRUE(log.containsInfo("HARD"));
    for (int i = 0; i < 240 && health->health >= 100; ++i) {
        turnTo(lookAt->transform().position());
        rt.step();
    }
    ASSERT_LT(health->health, 100) << "she was never seen";
    const double seen = Time::time();

    // Hard's drain takes the player down in 100 / rate seconds, and there is no way back.
    ASSERT_TRUE(rt.runUntil([&] { return health->deadPlayer; }, 5));
    const double death = Time::time();
    EXPECT_NEAR(death - seen, 100.0 / npc->killTimeShortDist, 0.1);
    EXPECT_TRUE(w.findPath("Level1Screens/Death/Face")->activeSelf());
    EXPECT_FALSE(vorrelle->activeSelf());
    log.clear();
    ASSERT_TRUE(rt.runUntil([&] { return log.containsInfo("scene Menu loaded"); }, 11));
    EXPECT_NEAR(Time::time() - death, 10.0, kFrame + 1e-6);
    EXPECT_EQ(w.sceneName(), "Menu");
    EXPECT_EQ(ads.count("showInterstitial"), 0);
    std::printf("On Hard: seen at %.2f s, dead %.2f s later, menu %.3f s after death\n", seen,
                death - seen, Time::time() - death);
}

// The back key's question and the options menu come up over the death screen and answer the
// player's touches; closing them lets the death run on without giving the controls back.
TEST_F(Level1Play, DialogsAnswerOverTheDeathScreenAndLeaveItTheControls) {
    ASSERT_NO_FATAL_FAILURE(startLevel1("Easy"));
    set("Vorrelle.NPCMovement.youAreDead=true");
    rt.runFor(1.0);
    auto* health = w.findPath("Player")->getComponent<game::PlayerHealth>();
    ASSERT_TRUE(health);
    health->health = 0;
    rt.step();
    ASSERT_TRUE(health->deadPlayer);
    const double death = Time::time();
    rt.runFor(1.0);
    ASSERT_TRUE(w.findPath("Level1Screens/Death/Face")->activeInHierarchy());
    auto controlsAway = [&] {
        for (const char* c :
             {"Player/PlayerUI/Joystick", "Player/PlayerUI/LookArea", "LevelHud/OptionButton"})
            if (w.findPath(c)->activeInHierarchy()) return false;
        return !w.findPath("Player/Head/HeadBob/Main Camera")
                    ->getComponent<game::CameraFollowExample>()
                    ->enabled();
    };
    ASSERT_TRUE(controlsAway());

    Input::setTouchOnly(true);  // the phone's back key
    Input::Driver::key(Key::Escape, true);
    rt.step();
    Input::Driver::key(Key::Escape, false);
    rt.step();
    Input::setTouchOnly(false);
    EXPECT_EQ(Time::timeScale(), 0);
    ASSERT_TRUE(w.findPath("LevelHud/QuitMenu")->activeInHierarchy());
    press("LevelHud/QuitMenu/Dialog/Stay");
    EXPECT_FALSE(w.findPath("LevelHud/QuitMenu")->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(controlsAway());

    AppEvents::notifyPause(true);
    rt.step();
    AppEvents::notifyPause(false);
    ASSERT_TRUE(w.findPath("LevelHud/Options")->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0);
    press("LevelHud/Options/Dialog/Settings");  // the settings page stands over the death too
    ASSERT_TRUE(w.findPath("LevelHud/Settings")->activeInHierarchy());
    press("LevelHud/Settings/Dialog/Back");
    ASSERT_TRUE(w.findPath("LevelHud/Options")->activeInHierarchy());
    press("LevelHud/Options/Dialog/Resume");
    EXPECT_FALSE(w.findPath("LevelHud/Options")->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(controlsAway());

    // Ten seconds of the death's own time after all.
    ASSERT_TRUE(rt.runUntil([&] { return w.sceneName() == "Menu"; }, 10));
    EXPECT_NEAR(Time::time() - death, 10.0, 3 * kFrame);
}

// Medium and Hard are won too, though not under every seed: the seeds are tried in order until
// two wins, each paying that difficulty's reward. A run is the same for the same seed, so this
// finds the same two seeds every time on one build.
struct HarderPlay : ::testing::TestWithParam<std::tuple<std::string, game::Difficulty>> {
    void TearDown() override {
        game::BetweenScenesValues::choose(game::BetweenScenesValues::Difficulty::None);
    }
};

TEST_P(HarderPlay, WonUnderTwoSeedsFromTheMenuAndPaidTheDifficultysReward) {
    const auto [level, difficulty] = GetParam();
    const std::string rewardField = difficulty == game::Difficulty::Medium
                                        ? "VorrelleEnd.VorrelleEndScript.mediumPoints"
                                        : "VorrelleEnd.VorrelleEndScript.hardPoints";
    constexpr int kMostSeeds = 40;  // Hard is won in about one run in six
    std::vector<int> won, lost;
    for (int seed = 1; seed <= kMostSeeds && won.size() < 2; ++seed) {
        Play p(static_cast<std::uint64_t>(seed));
        Prefs::setInt("stcPoints", 500);
        Prefs::setInt("lv2Unlocked", 1);
        Prefs::setInt("lv3Unlocked", 1);
        game::AutoplaySettings settings;
        settings.level = level;
        settings.difficulty = difficulty;
        settings.seed = static_cast<std::uint64_t>(seed);
        game::Autoplayer bot(p.rt, settings);
        p.rt.addFrameHook([&] { bot.frame(); });
        ASSERT_TRUE(p.rt.loadScene("Menu"));
        int reward = 0;
        for (int i = 0; i < 60 * 900 && !bot.finished(); ++i) {
            p.rt.step();
            if (reward == 0 && p.w.sceneName() == level) reward = std::stoi(p.field(rewardField));
        }
        ASSERT_TRUE(bot.finished()) << "seed " << seed;
        if (bot.outcome() != game::Autoplayer::Outcome::Won) {
            lost.push_back(seed);
            EXPECT_EQ(Prefs::getInt("stcPoints"), 500) << "paid for a lost run, seed " << seed;
            continue;
        }
        won.push_back(seed);
        EXPECT_EQ(p.w.sceneName(), "Menu");
        ASSERT_GT(reward, 0);
        EXPECT_EQ(Prefs::getInt("stcPoints"), 500 + reward) << "seed " << seed;
        if (level == "Level3") {
            EXPECT_EQ(p.w.findPath("CryptGate/Gate"), nullptr) << "the crypt gate still stands";
        }
        p.TearDownPlay();
    }
    EXPECT_EQ(won.size(), 2u) << "won under " << ::testing::PrintToString(won) << ", lost under "
                              << ::testing::PrintToString(lost);
    std::printf("%s on %s: won under seeds %s\n", level.c_str(), game::difficultyName(difficulty),
                ::testing::PrintToString(won).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Cellars, HarderPlay,
    ::testing::Combine(::testing::Values("Level1", "Level2", "Level3"),
                       ::testing::Values(game::Difficulty::Medium, game::Difficulty::Hard)),
    [](const auto& run) {
        return std::get<0>(run.param) + game::difficultyName(std::get<1>(run.param));
    });
