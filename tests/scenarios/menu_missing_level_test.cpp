// A level scene that cannot be loaded never strands the player in the menu: the difficulty
// buttons and Back come back with a notice, and the balance, the unlock flags and the chosen
// difficulty are as they were before the choice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/app/Runtime.h"
#include "engine/core/Assets.h"
#include "game/state/BetweenScenesValues.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct BrokenLevel : ::testing::Test {
    // A folder searched before the game's own, holding a Level2 that does not parse.
    fs::path dir = fs::temp_directory_path() / ("vorrelle-broken-" + std::to_string(::getpid()));
    std::vector<std::string> roots;
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());
    std::unique_ptr<Runtime> rt;

    void SetUp() override {
        rt = std::make_unique<Runtime>();
        roots = Assets::roots();
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "Level2.json") << "{\"objects\": [ {\"name\": ";
        std::vector<std::string> shadowed{dir.string()};
        shadowed.insert(shadowed.end(), roots.begin(), roots.end());
        Assets::setRoots(shadowed);
    }
    void TearDown() override {
        Assets::setRoots(roots);
        fs::remove_all(dir);
        game::BetweenScenesValues::choose(game::BetweenScenesValues::Difficulty::None);
    }
    World& w() { return rt->world(); }
    void press(const std::string& path) {
        GameObject* o = w().findPath(path);
        Vec2 at;
        ASSERT_TRUE(o && rt->locatePress(*o, at)) << path;
        Input::Driver::touchDown(3, at);
        rt->step();
        Input::Driver::touchUp(3, at);
        rt->step();
    }
    bool shown(const std::string& path) {
        GameObject* o = w().findPath(path);
        return o && o->activeInHierarchy();
    }
};

}  // namespace

TEST_F(BrokenLevel, TheMenuGivesTheButtonsBackAndKeepsTheStore) {
    Prefs::setInt("GDPRoption", 1);
    Prefs::setInt("stcPoints", 31000);
    Prefs::setInt("lv2Unlocked", 1);
    Prefs::setInt("lv3Unlocked", 0);
    ASSERT_TRUE(rt->loadScene("Menu"));
    rt->runFor(0.5);
    press("Canvas/MainMenu/Play");
    press("Canvas/LevelsMenu/Level2");
    ASSERT_TRUE(shown("Canvas/DifficultyMenu/Medium"));

    LogCapture log;
    press("Canvas/DifficultyMenu/Medium");
    rt->runFor(0.5);
    EXPECT_EQ(w().sceneName(), "Menu");
    EXPECT_GE(log.warningCount(), 1);
    for (const char* button : {"Easy", "Medium", "Hard", "Back", "LoadFailed"})
        EXPECT_TRUE(shown(std::string("Canvas/DifficultyMenu/") + button)) << button;
    EXPECT_FALSE(shown("Canvas/DifficultyMenu/Loading"));
    EXPECT_EQ(Prefs::getInt("stcPoints"), 31000);
    EXPECT_EQ(Prefs::getInt("lv2Unlocked"), 1);
    EXPECT_EQ(Prefs::getInt("lv3Unlocked"), 0);
    EXPECT_EQ(game::BetweenScenesValues::chosen(), game::BetweenScenesValues::Difficulty::None);

    // The notice goes after a while, and the menu still leads into a level that loads.
    rt->runFor(4.0);
    EXPECT_FALSE(shown("Canvas/DifficultyMenu/LoadFailed"));
    press("Canvas/DifficultyMenu/Back");
    press("Canvas/LevelsMenu/Level1");
    press("Canvas/DifficultyMenu/Easy");
    ASSERT_TRUE(rt->runUntil([&] { return w().sceneName() == "Level1"; }, 1));
    EXPECT_EQ(game::BetweenScenesValues::chosen(), game::BetweenScenesValues::Difficulty::Easy);
}
