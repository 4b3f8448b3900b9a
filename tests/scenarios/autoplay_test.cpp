// The game playing itself: from the command line (the same seed tells the same run, a
// recording of its inputs replays to the same lines and end, bad options fail clearly, and
// without a display and arguments the game plays a level and sums it up), and in this process,
// where a replay must end in the very state the recorded run ended in, and Level1 is won on
// Easy with Vorrelle live.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"
#include "engine/ads/AdsService.h"
#include "engine/app/InputRecorder.h"
#include "engine/app/InputScript.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/scene/Registry.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/PlayReport.h"
#include "game/state/BetweenScenesValues.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct Outcome : ProcessResult {
    bool has(const std::string& s) const { return out.find(s) != std::string::npos; }
    // The event lines and the summary.
    std::vector<std::string> told() const {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("autoplay ", 0) == 0 || line.rfind("Level1 on ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
};

Outcome run(const std::string& args, const std::string& env = "") {
    return {runCommand(env + " " + std::string(VORRELLE_BINARY) + " " + args)};
}

struct Autoplay : ::testing::Test {
    fs::path dir = fs::temp_directory_path() /
                   ("vorrelle-autoplay-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override {
        fs::remove_all(dir);
        game::BetweenScenesValues::choose(game::BetweenScenesValues::Difficulty::None);
    }
};

// Level1 from the menu to the menu in this process, with no interstitial ready on the way out.
struct AutoplayLevel1 : ::testing::Test {
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());
    Runtime rt{seeded()};
    World& w = rt.world();

    static RuntimeOptions seeded() {
        RuntimeOptions o;
        o.seeded = true;
        o.seed = 11;
        return o;
    }
    void TearDown() override {
        game::BetweenScenesValues::choose(game::BetweenScenesValues::Difficulty::None);
    }
    std::string field(const std::string& path) {
        std::string value;
        EXPECT_TRUE(readFieldByPath(w, path, value)) << value;
        return value;
    }
};

constexpr double kFrame = 1.0 / 60;

}  // namespace

TEST_F(Autoplay, TheSameSeedTellsTheSameRunAndItsRecordingReplaysToTheSameLines) {
    const std::string recording = (dir / "run.json").string();
    const Outcome first =
        run("--headless --autoplay --difficulty easy --seed 5 --record " + recording);
    ASSERT_TRUE(first.status == 0 || first.status == 1) << first.out;
    const std::vector<std::string> told = first.told();
    ASSERT_GT(told.size(), 5u) << first.out;
    EXPECT_EQ(told.front(), "autoplay t=0.0 start Level1 Easy");
    EXPECT_TRUE(first.has(" book 1/8\n")) << first.out;
    EXPECT_TRUE(first.has(" door opened\n")) << first.out;
    EXPECT_TRUE(first.has(first.status == 0 ? " won +" : " died\n")) << first.out;
    EXPECT_EQ(told.back().rfind("Level1 on Easy: ", 0), 0u) << told.back();

    const Outcome again = run("--headless --autoplay --difficulty easy --seed 5");
    EXPECT_EQ(again.status, first.status);
    EXPECT_EQ(again.told(), told);

    // The recording carries the store it began with; played back with the seed, it tells the
    // same story without the autoplayer.
    const Outcome replay = run("--headless --seed 5 --events --input " + recording);
    EXPECT_EQ(replay.status, first.status) << replay.out;
    EXPECT_EQ(replay.told(), told);

    // It also carries the seed, the frame rate and the profile: no option is needed.
    const Outcome bare = run("--headless --events --input " + recording);
    EXPECT_TRUE(bare.has("info: seed 5\n")) << bare.out;
    EXPECT_EQ(bare.status, first.status) << bare.out;
    EXPECT_EQ(bare.told(), told);

    // At another frame rate the run no longer plays out the same, but it still ends: on the
    // recording's own end, in unscaled time.
    const Outcome other = run("--headless --events --fps 20 --input " + recording, "timeout -k 5 120");
    EXPECT_TRUE(other.status == 0 || other.status == 1 || other.status == 3) << other.out;

    // Paused in the level (P, once the first book is taken), game time stops for good; the
    // replay still ends, unfinished.
    double inLevel = -1;
    for (const std::string& line : told)
        if (line.find(" book 1/8") != std::string::npos) inLevel = std::stod(line.substr(line.find("t=") + 2));
    ASSERT_GT(inLevel, 0) << first.out;
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(recording));
    doc["events"].push_back({{"t", inLevel + 0.5}, {"key", "down"}, {"name", "P"}});
    doc["events"].push_back({{"t", inLevel + 0.6}, {"key", "up"}, {"name", "P"}});
    const std::string paused = (dir / "paused.json").string();
    std::ofstream(paused) << doc.dump();
    const Outcome stopped = run("--headless --events --input " + paused, "timeout -k 5 120");
    EXPECT_EQ(stopped.status, 3) << stopped.out;
    EXPECT_LT(stopped.told().size(), told.size()) << stopped.out;
}

TEST_F(Autoplay, BadOptionsGiveOneClearLineAndStatusTwo) {
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        {"--autoplay --difficulty extreme",
         "--difficulty must be easy, medium or hard, got \"extreme\""},
        {"--autoplay --level Level9", "--level must be Level1, Level2 or Level3, got \"Level9\""},
        {"--autoplay --level", "--level needs a value"},
        {"--level Level1",
         "--level and --difficulty choose what --autoplay or --autoplay-trials plays"},
        {"--autoplay --scene Level1",
         "the autoplayer starts at the menu; choose the level with --level"},
        {"--autoplay-trials 0",
         "--autoplay-trials needs a whole number from 1 to 10000, got \"0\""},
        {"--autoplay --autoplay-trials 3", "--autoplay and --autoplay-trials do not go together"},
    };
    for (const auto& c : cases) {
        const Outcome r = run(std::string("--headless ") + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_TRUE(r.has(std::string("error: ") + c.message + "\n")) << c.args << "\n" << r.out;
        EXPECT_TRUE(r.has("usage: vorrelle")) << c.args;
    }
}

TEST_F(Autoplay, WithoutADisplayOrArgumentsTheGamePlaysLevel1AndSumsItUp) {
    // A home of its own: nothing of the player's is read or written.
    const std::string env =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME=" + dir.string() +
        " XDG_DATA_HOME=" + dir.string() + " timeout 600";
    const Outcome r = run("", env);
    ASSERT_TRUE(r.status == 0 || r.status == 1) << r.out;  // not killed by the time limit
    EXPECT_TRUE(r.has("No display found: the game plays Level1 on Medium by itself")) << r.out;
    const std::vector<std::string> told = r.told();
    ASSERT_FALSE(told.empty()) << r.out;
    EXPECT_EQ(told.front(), "autoplay t=0.0 start Level1 Medium");
    EXPECT_TRUE(told.back().rfind(r.status == 0 ? "Level1 on Medium: won after "
                                                : "Level1 on Medium: died after ",
                                  0) == 0)
        << told.back();
    EXPECT_TRUE(r.has(" health lost, ")) << r.out;
}

// The recording is played back in a fresh runtime: the run ends where the recorded one did,
// to the last bit of the player's position and health.
TEST_F(Autoplay, ARecordedRunReplaysToTheSameFinalState) {
    RuntimeOptions o;
    o.seeded = true;
    o.seed = 21;
    std::string script;
    game::PlayReport recorded;
    int frames = 0;
    // Each run has the game's own advertising, fresh, as a launch of the game would.
    Ads::setService(Ads::defaultFactory()());
    {
        Runtime rt(o);
        InputRecorder recorder(Prefs::store().values());
        game::AutoplaySettings settings;
        settings.difficulty = game::Difficulty::Easy;
        settings.seed = 21;
        game::Autoplayer bot(rt, settings);
        rt.addFrameHook([&] { bot.frame(); });
        rt.addFrameHook([&] { recorder.frame(); });
        ASSERT_TRUE(rt.loadScene("Menu"));
        for (; frames < 60 * 600 && !bot.finished(); ++frames) {
            rt.step();
            recorded.frame(rt.world());
        }
        ASSERT_TRUE(bot.finished());
        ASSERT_NE(bot.outcome(), game::Autoplayer::Outcome::Stuck) << bot.problem();
        script = recorder.text();
    }
    ASSERT_TRUE(recorded.levelLeft());

    Ads::setService(Ads::defaultFactory()());
    Runtime rt(o);
    InputScript replay;
    std::string error;
    ASSERT_TRUE(replay.parse(script, "recording", error)) << error;
    ASSERT_TRUE(replay.prefs());
    for (const auto& [key, value] : *replay.prefs()) Prefs::setInt(key, value);
    rt.addFrameHook([&] { replay.deliver(rt); });
    ASSERT_TRUE(rt.loadScene("Menu"));
    game::PlayReport replayed;
    for (int i = 0; i < frames; ++i) {
        rt.step();
        replayed.frame(rt.world());
    }
    EXPECT_TRUE(replay.finished());
    EXPECT_EQ(replayed.lines(), recorded.lines());
    const auto& a = recorded.summary();
    const auto& b = replayed.summary();
    EXPECT_EQ(b.position, a.position);
    EXPECT_EQ(b.health, a.health);
    EXPECT_EQ(b.healthLost, a.healthLost);
    EXPECT_EQ(b.seconds, a.seconds);
    EXPECT_EQ(std::tie(b.won, b.died, b.books, b.keys, b.doors, b.points),
              std::tie(a.won, a.died, a.books, a.keys, a.doors, a.points));
    EXPECT_EQ(Prefs::getInt("stcPoints"), a.points);
}

TEST_F(AutoplayLevel1, WinsOnEasyWithVorrelleLiveAndIsPaidOnTheWayOut) {
    Prefs::setInt("stcPoints", 120);
    LogCapture log;
    game::AutoplaySettings settings;
    settings.difficulty = game::Difficulty::Easy;
    settings.seed = 11;
    game::Autoplayer bot(rt, settings);
    game::PlayReport report;
    rt.addFrameHook([&] { bot.frame(); });
    ASSERT_TRUE(rt.loadScene("Menu"));
    int reward = 0, loadsBefore = 0, loadsAtMenu = 0;
    double finalTouch = -1, menuAgain = -1;
    for (int i = 0; i < 60 * 600 && !bot.finished(); ++i) {
        rt.step();
        report.frame(w);
        if (menuAgain < 0 && report.levelLeft()) {
            menuAgain = Time::time();
            loadsAtMenu = ads.count("loadInterstitial");
        }
        if (w.sceneName() == "Level1" && reward == 0) {
            reward = std::stoi(field("VorrelleEnd.VorrelleEndScript.easyPoints"));
            // She is live: walking, reappearing and seeing as the scene sets her.
            EXPECT_GT(std::stof(field("Vorrelle.NPCMovement.moveSpeed")), 0);
            EXPECT_EQ(field("Vorrelle.NPCMovement.youAreDead"), "false");
        }
        if (finalTouch < 0 && !report.lines().empty() &&
            report.lines().back().find("final door opened") != std::string::npos) {
            finalTouch = Time::time();
            loadsBefore = ads.count("loadInterstitial");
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
    EXPECT_GE(s.keys, 1);
    EXPECT_GT(s.doors, 0);
    EXPECT_GT(s.sightingsNear + s.sightingsFar, 0) << "she never showed";
    EXPECT_GT(bot.lookAways(), 0);
    EXPECT_EQ(w.sceneName(), "Menu");
    ASSERT_GT(reward, 0);
    EXPECT_EQ(Prefs::getInt("stcPoints"), 120 + reward);
    EXPECT_EQ(s.points, reward);
    ASSERT_GT(finalTouch, 0);
    // The door's component sees the touch a frame after it lands.
    EXPECT_NEAR(menuAgain - finalTouch, 14.0, 2 * kFrame + 1e-6);
    EXPECT_EQ(loadsAtMenu, loadsBefore + 1);  // asked for on the way out
    EXPECT_EQ(ads.count("showInterstitial"), 0);
    EXPECT_EQ(log.warningCount(), 0);
    std::printf("%s\n", report.paragraph().c_str());
}

TEST_F(Autoplay, TrialsReadTheAssetsTheRunWasGiven) {
    // An archive without any scene: every trial, in its own process, finds no menu and ends
    // unfinished at once, where one reading the asset folders would play the level.
    const fs::path zip = dir / "empty.zip";
    std::ofstream(zip, std::ios::binary) << std::string("PK\x05\x06", 4) << std::string(18, '\0');
    const Outcome r = run("--autoplay-trials 2 --level Level1 --difficulty easy --jobs 2 --assets " +
                          zip.string(), "timeout -k 5 60");
    ASSERT_EQ(r.status, 0) << r.out;
    std::istringstream in(r.out);
    bool found = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Level1 ", 0) != 0) continue;
        std::istringstream row(line);
        std::string level, difficulty;
        int runs = 0, won = -1, died = -1, unfinished = -1;
        row >> level >> difficulty >> runs >> won >> died >> unfinished;
        EXPECT_EQ(runs, 2) << line;
        EXPECT_EQ(won + died, 0) << line;
        EXPECT_EQ(unfinished, 2) << line;
        found = true;
    }
    EXPECT_TRUE(found) << r.out;
}
