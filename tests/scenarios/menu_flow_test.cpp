// The real menu scene played through the game binary: taps on its buttons from an input script,
// the preference file carried from one run to the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BuildSettings.h"
#include "GameProcess.h"

namespace fs = std::filesystem;

namespace {

struct Outcome : ProcessResult {
    bool has(const std::string& s) const { return out.find(s) != std::string::npos; }
};

struct MenuFlow : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("vorrelle-menu-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Initialised from dir, so it has to stay declared after it.
    std::string prefs = (dir / "prefs.txt").string();
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    void storePrefs(const std::vector<std::pair<std::string, int>>& values) {
        std::ofstream out(prefs);
        out << "vorrelle-preferences 1\n";
        for (auto& [key, value] : values) out << '"' << key << "\" " << value << '\n';
        out << "end " << values.size() << '\n';
    }
    // The stored value of a preference key ("" when absent).
    std::string stored(const std::string& key) {
        std::ifstream in(prefs);
        std::string line, quoted = "\"" + key + "\" ";
        while (std::getline(in, line))
            if (line.rfind(quoted, 0) == 0) return line.substr(quoted.size());
        return "";
    }
    // Taps on the named objects, one every half second from 0.3 s on.
    Outcome play(const std::vector<std::string>& presses, double seconds,
                 const std::string& extra = "") {
        std::ostringstream script;
        script << "{\"events\": [";
        for (size_t i = 0; i < presses.size(); ++i)
            script << (i ? ", " : "") << "{\"t\": " << 0.3 + 0.5 * i << ", \"press\": \""
                   << presses[i] << "\"}";
        script << "]}";
        const std::string input = (dir / "input.json").string();
        std::ofstream(input) << script.str();
        return run("--headless --scene Menu --prefs " + prefs + " --input " + input +
                   " --seconds " + std::to_string(seconds) + " " + extra);
    }
    static Outcome run(const std::string& args) { return {runGame(args)}; }
};

// Has to match the game's message word for word: an expectation that it is absent would also hold
// if the wording differed, so two tests expect it to be present as well.
std::string notOnScreen(const std::string& path) {
    return "press: \"" + path + "\" is not a user-interface object on screen";
}

}  // namespace

TEST_F(MenuFlow, FirstLaunchAsksForConsentThenNeverAgain) {
    // No preferences exist yet, so the tap at 0.3 s misses and the one at 0.8 s answers the
    // question. A missed press is reported in the output but leaves the exit status at 0.
    Outcome first = play({"Canvas/MainMenu/Play", "Canvas/Consent/Dialog/Reject"}, 1.5);
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_TRUE(first.has(notOnScreen("Canvas/MainMenu/Play")))
        << first.out;  // hidden behind the question
    EXPECT_FALSE(first.has(notOnScreen("Canvas/Consent/Dialog/Reject")));
    EXPECT_EQ(stored("GDPRoption"), "1");

    // The same preference file with the roles swapped: now the consent button has to be the one
    // that is missed.
    Outcome second = play({"Canvas/Consent/Dialog/Accept", "Canvas/MainMenu/Play"}, 1.5);
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_TRUE(second.has(notOnScreen("Canvas/Consent/Dialog/Accept"))) << second.out;
    EXPECT_FALSE(second.has(notOnScreen("Canvas/MainMenu/Play")));
}

TEST_F(MenuFlow, ChoosingCellarOneOnMediumStartsTheLevelOnMedium) {
    // A stored answer keeps the consent question from covering the menu.
    storePrefs({{"GDPRoption", 1}});
    // The last tap comes at 1.3 s, which leaves 2.7 s of the run for the level to load and report
    // its difficulty.
    Outcome r = play(
        {"Canvas/MainMenu/Play", "Canvas/LevelsMenu/Level1", "Canvas/DifficultyMenu/Medium"}, 4.0);
    EXPECT_FALSE(r.has("is not a user-interface object")) << r.out;
    if (fs::exists(fs::path(buildsettings::sourceAssetDir) / "scenes" / "Level1.json")) {
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(r.has("info: scene Level1 loaded")) << r.out;
        EXPECT_TRUE(r.has("info: MEDIUM\n")) << r.out;
    } else {
        // Until the first cellar is built, the menu asks for it by name.
        EXPECT_TRUE(r.has("Scene \"Level1\" not loaded: scenes/Level1.json not found")) << r.out;
    }
}

TEST_F(MenuFlow, UnlockingCellarTwoSpendsItsPriceAndTakesTheLockAway) {
    storePrefs({{"GDPRoption", 1}, {"stcPoints", 25000}});
    // The tap at 0.8 s brings up the offer, the one at 1.3 s accepts it, and the one at 1.8 s is
    // meant to miss.
    Outcome r = play({"Canvas/MainMenu/Play", "Canvas/LevelsMenu/Level2",
                      "Canvas/LevelsMenu/UnlockOffer2/Dialog/Yes", "Canvas/LevelsMenu/Level2/Lock",
                      "Canvas/LevelsMenu/Level2"},
                     3.0, "--watch Canvas/LevelsMenu/PointsValue.Text.text");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(r.has(notOnScreen("Canvas/LevelsMenu/UnlockOffer2/Dialog/Yes"))) << r.out;
    EXPECT_TRUE(r.has(notOnScreen("Canvas/LevelsMenu/Level2/Lock"))) << r.out;  // the label is gone
    EXPECT_EQ(stored("lv2Unlocked"), "1");
    // The price itself is not fixed here: the balance only has to drop without going below zero,
    // and what is left is compared with the label and with the later run.
    const int left = std::stoi(stored("stcPoints"));
    EXPECT_LT(left, 25000);
    EXPECT_GE(left, 0);
    // The newline ends the number, so a balance of 500 would not be found in 5000.
    EXPECT_TRUE(r.has("Canvas/LevelsMenu/PointsValue.Text.text=" + std::to_string(left) + "\n"))
        << r.out;
    // The unlocked cellar now leads to the difficulty menu.
    Outcome again = play(
        {"Canvas/MainMenu/Play", "Canvas/LevelsMenu/Level2", "Canvas/DifficultyMenu/Back"}, 1.8);
    EXPECT_FALSE(again.has("is not a user-interface object")) << again.out;
    // An unchanged balance shows that entering the unlocked cellar does not charge for it again.
    EXPECT_EQ(stored("stcPoints"), std::to_string(left));
}

TEST_F(MenuFlow, WatchingARewardedVideoRaisesTheBalanceOnce) {
    storePrefs({{"GDPRoption", 1}, {"stcPoints", 100}});
    // The video is ready 1.5 s after launch; the promotion lets itself be closed after its count.
    const std::string input = (dir / "video.json").string();
    // Written out by hand because the even spacing of play() cannot wait for the video and its
    // count.
    std::ofstream(input) << R"({"events": [
        {"t": 0.3, "press": "Canvas/MainMenu/Points"},
        {"t": 2.0, "press": "Canvas/PointsMenu/Dialog/Video"},
        {"t": 8.5, "press": "HouseAdRewarded/Panel/Close"},
        {"t": 9.0, "press": "Canvas/PointsMenu/Dialog/Reward/Dialog/Close"}]})";
    Outcome r = run("--headless --scene Menu --prefs " + prefs + " --input " + input +
                    " --seconds 10 --watch Canvas/PointsMenu/Dialog/Balance.Text.text");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(r.has("is not a user-interface object")) << r.out;
    // 1000 for the video and 500 from the reward menu, as the menu scene sets them.
    const int gained = std::stoi(stored("stcPoints")) - 100;
    EXPECT_EQ(gained, 1500);
    // The time is the end of the 10 second run, when the label has to read 100 + 1500 = 1600.
    EXPECT_TRUE(r.has("watch t=10.00 Canvas/PointsMenu/Dialog/Balance.Text.text=" +
                      std::to_string(100 + gained) + "\n"))
        << r.out;
    // The menu's own reward came with the video, once.
    size_t rewards = 0;
    // Searching on from at + 1 steps past the match just counted, so each occurrence adds one.
    for (size_t at = r.out.find("info: reward Again"); at != std::string::npos;
         at = r.out.find("info: reward Again", at + 1))
        ++rewards;
    EXPECT_EQ(rewards, 1u);
}
