/*
 * Launches the game binary headless with a given command line and judges it from outside, by exit
 * status, printed text and the files it leaves. The fixture gives each test a temporary folder and
 * a preference path inside it; base() turns that path into the opening arguments, and a test
 * appends its own options. A test that needs stored preferences or an input script writes the file
 * before the launch that reads it. Nothing but files carries over from one launch to the next.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "Devices.h"
#include "GameProcess.h"

namespace fs = std::filesystem;

namespace {
using Result = ProcessResult;

Result run(const std::string& args) { return runGame(args); }

struct CommandLine : ::testing::Test {
    // Process id and test name together keep tests apart, even when several test processes run at
    // once. The name can be read here because the fixture object is built while its test is
    // current.
    fs::path dir = fs::temp_directory_path() / ("vorrelle-cli-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Declared after dir, since members are initialised in that order and this one is built from
    // it. Only the path is made: a test that writes no file there starts without stored
    // preferences.
    std::string prefs = (dir / "prefs.txt").string();
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // The trailing space lets a test append its options directly.
    std::string base() { return "--headless --prefs " + prefs + " "; }
};
}  // namespace

TEST_F(CommandLine, BadArgumentsGiveOneClearLineAndStatusTwo) {
    // Each row is the arguments and a part of the message they must give. They go after base(), so
    // a row such as "--seconds" ends the command line and really has no value after it.
    const char* cases[][2] = {
        {"--bogus", "unknown argument \"--bogus\""},
        {"--seconds", "--seconds needs a value"},
        {"--seconds abc", "--seconds needs a number"},
        {"--seconds -1", "must not be negative"},
        {"--fps 0", "--fps needs a whole number from 1 to 1000"},
        {"--seed -3", "--seed needs a whole number"},
        {"--scene ../x", "not a valid scene name"},
        {"--screenshot a.png", "needs --at SECONDS"},
        {"--at 2", "--at must follow a --screenshot"},
        {"--set nothing", "--set needs PATH.Component.field=VALUE"},
        {"--render-scale 2", "--render-scale needs a number from 0.25 to 1 or \"auto\""},
        {"--render-scale soon", "--render-scale needs a number"},
        {"--assets assets", "--assets needs a zip archive (FILE.zip)"},
        {"--profile tablet", "--profile needs one of desktop|phone, got \"tablet\""},
        {"--profile", "--profile needs a value"},
        {"--size 720", "--size needs WIDTHxHEIGHT, each from 16 to 8192 pixels"},
        {"--size 0x1280", "--size needs WIDTHxHEIGHT"},
        {"--size 720x-5", "--size needs WIDTHxHEIGHT"},
    };
    for (auto& c : cases) {
        const Result r = run(base() + c[0]);
        EXPECT_EQ(r.status, 2) << c[0];
        // rfind with position 0 matches only at the very start, so nothing may be printed before
        // the error.
        EXPECT_EQ(r.out.rfind("error: ", 0), 0u) << c[0] << "\n" << r.out;
        EXPECT_NE(r.out.find(c[1]), std::string::npos) << c[0] << "\n" << r.out;
    }
}

// Well-formed options with unusable contents end in status 1. A watch on an unknown object is the
// exception here: it gives 2, like a malformed argument.
TEST_F(CommandLine, MissingScenesBrokenScriptsAndBadWatchesFail) {
    Result r = run(base() + "--scene NoSuchScene --seconds 1");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("scenes/NoSuchScene.json not found"), std::string::npos) << r.out;

    // The JSON itself is valid, so the complaint has to come from checking the event, which is
    // counted from 0.
    std::ofstream(dir / "bad.json") << R"({"events": [{"t": 1, "touch": "sideways", "x": 1, "y": 2}]})";
    r = run(base() + "--scene Sandbox --seconds 1 --input " + (dir / "bad.json").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("event 0: \"touch\" must be"), std::string::npos) << r.out;

    // The name ends in .zip, so this fails on opening the archive and not on the form of the
    // argument, as "--assets assets" does.
    r = run(base() + "--scene Sandbox --seconds 1 --assets " + (dir / "missing.zip").string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("error: --assets: cannot open asset archive"), std::string::npos) << r.out;

    r = run(base() + "--scene Sandbox --seconds 1 --watch Nobody.Thing.field");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("no object at path \"Nobody\""), std::string::npos) << r.out;

    r = run(base() + "--scene Sandbox --seconds 1 --set Switch.TimedActivation.delay=soon");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("expected a number"), std::string::npos) << r.out;
}

TEST_F(CommandLine, HeadlessRunWatchesFieldsOnceASecondAndAtTheEnd) {
    const Result r = run(base() +
                         "--scene Sandbox --seconds 2.5 --seed 7 --set Switch.TimedActivation.delay=0.25 "
                         "--watch Switch.TimedActivation.timesFired");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("info: scene Sandbox loaded"), std::string::npos);
    // The newline in the pattern pins the whole value: "=3" alone would also match 30. With a
    // delay of 0.25 the counts are one below time divided by delay: 4 - 1 here, 8 - 1 at 2 s and
    // 10 - 1 at 2.5 s.
    EXPECT_NE(r.out.find("watch t=1.00 Switch.TimedActivation.timesFired=3\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("watch t=2.00 Switch.TimedActivation.timesFired=7\n"), std::string::npos) << r.out;
    // 2.5 s is no whole second, so this line shows the extra report at the end of the run.
    EXPECT_NE(r.out.find("watch t=2.50 Switch.TimedActivation.timesFired=9\n"), std::string::npos) << r.out;
}

TEST_F(CommandLine, PreferencesPersistBetweenRuns) {
    // The sensitivity holder reads what an earlier run stored.
    std::ofstream(prefs) << "vorrelle-preferences 1\n\"SensSlideData\" 220\nend 1\n";
    // A run of 0.1 s reaches no whole second; the value comes from the report at the end.
    const Result r = run(base() + "--scene Sandbox --seconds 0.1 --watch Sensitivity.saveSensitivityData.sliderValue");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("saveSensitivityData.sliderValue=220"), std::string::npos) << r.out;

    // An unreadable file does not stop the game: it warns, goes on with the default of 150 and
    // leaves a file with ".damaged" added to the name.
    std::ofstream(prefs) << "not a preference file";
    const Result damaged = run(base() + "--scene Sandbox --seconds 0.1 --watch Sensitivity.saveSensitivityData.sliderValue");
    EXPECT_EQ(damaged.status, 0);
    EXPECT_NE(damaged.out.find("warning: Preference file"), std::string::npos) << damaged.out;
    EXPECT_NE(damaged.out.find("sliderValue=150"), std::string::npos);
    EXPECT_TRUE(fs::exists(prefs + ".damaged"));
}

TEST_F(CommandLine, ThePhoneKeepsItsPreferencesInTheAppsFilesFolderUnlessPrefsNamesOne) {
    // The user's data folder stands in for the phone's app data folder.
    const fs::path data = dir / "data";
    const fs::path appFile = data / "vorrelle" / "files" / "preferences.txt";
    fs::create_directories(appFile.parent_path());
    // The two files hold different values, and neither is the default 150, so the number printed
    // tells which file was read, if any.
    std::ofstream(appFile) << "vorrelle-preferences 1\n\"SensSlideData\" 230\nend 1\n";
    std::ofstream(prefs) << "vorrelle-preferences 1\n\"SensSlideData\" 170\nend 1\n";
    // Assignments put before a shell command hold for that command alone; the test's own
    // environment stays as it is.
    const std::string env = "XDG_DATA_HOME=" + data.string() + " HOME=" + dir.string() + " ";
    const std::string watch = " --scene Sandbox --seconds 0.1 --watch Sensitivity.saveSensitivityData.sliderValue";
    auto runWith = [&](const std::string& args) {
        const std::string cmd = env + VORRELLE_BINARY + " " + args + " 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        std::string out;
        char buf[4096];
        size_t n;
        while (p && (n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // The output is read to its end before the pipe is closed, so the game cannot stall on a
        // full pipe. If popen failed, -1 does not count as a normal exit and the check below
        // fails.
        const int st = p ? ::pclose(p) : -1;
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;
        return out;
    };
    EXPECT_NE(runWith("--headless --profile phone" + watch).find("sliderValue=230"), std::string::npos);
    EXPECT_NE(runWith("--headless --profile phone --prefs " + prefs + watch).find("sliderValue=170"),
              std::string::npos);
    // The desktop's own file is elsewhere: the phone's is not read.
    EXPECT_NE(runWith("--headless" + watch).find("sliderValue=150"), std::string::npos);
}

TEST_F(CommandLine, TheGameRunsFromThePackedAssets) {
    // The menu's scene, prefabs, font, textures and sounds all come out of the archive.
    const Result r =
        run(base() + "--assets " + VORRELLE_ASSET_ARCHIVE + " --scene Menu --seconds 1");
    EXPECT_EQ(r.status, 0) << r.out;
    // Status 0 is not enough, as a run can warn and still end with 0.
    EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
}

TEST_F(CommandLine, SizeSetsTheFrameOfARun) {
    const std::string shot = (dir / "portrait.png").string();
    // --at has to follow the --screenshot it belongs to, and 0.1 s falls within the 0.3 s run.
    const Result r = run(base() + "--render --scene Sandbox --seconds 0.3 --size 320x480 --screenshot " +
                         shot + " --at 0.1");
    ASSERT_EQ(r.status, 0) << r.out;
    NEED_GPU(fs::exists(shot), "no GL context for offscreen drawing\n" << r.out);
    std::ifstream png(shot, std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    // A PNG has its width in bytes 16 to 19 and its height in 20 to 23, highest byte first: 320 is
    // 0, 0, 1, 64, as 256 + 64. A file cut short leaves zeros in the buffer and fails here.
    EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], 320);
    EXPECT_EQ((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23], 480);
}

TEST_F(CommandLine, WithoutASeedEachLaunchDrawsItsOwnAndTheLogKeepsIt) {
    auto seedOf = [](const Result& r) {
        const size_t at = r.out.find("info: seed ");
        // 11 is the length of "info: seed ", so "info: seed 7" followed by a newline gives "7".
        return at == std::string::npos ? std::string("none")
                                       : r.out.substr(at + 11, r.out.find('\n', at) - at - 11);
    };
    const Result a = run(base() + "--scene Sandbox --seconds 0.1");
    const Result b = run(base() + "--scene Sandbox --seconds 0.1");
    ASSERT_EQ(a.status, 0) << a.out;
    // Checked first so that a missing log line is not mistaken for a seed.
    EXPECT_NE(seedOf(a), "none") << a.out;
    EXPECT_NE(seedOf(a), seedOf(b));
    EXPECT_EQ(seedOf(run(base() + "--scene Sandbox --seconds 0.1 --seed 7")), "7");
}

TEST_F(CommandLine, ARecordingKeepsItsSeedFrameRateAndProfileUnlessTheCommandLineSaysOtherwise) {
    const std::string rec = (dir / "run.json").string();
    ASSERT_EQ(run(base() + "--scene Sandbox --seconds 0.5 --seed 99 --fps 30 --profile phone --record " + rec).status, 0);
    std::ifstream in(rec);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    // The length after "seconds" is left open; the brace in the next pattern shows that the seed
    // closes the object.
    EXPECT_NE(text.find("\"run\": {\"fps\":30,\"profile\":\"phone\",\"seconds\":"), std::string::npos) << text;
    EXPECT_NE(text.find("\"seed\":99}"), std::string::npos) << text;
    // Played back, the run is set up as recorded, and stops where it ended.
    const std::string watch = " --watch Switch.TimedActivation.timesFired";
    // No seed, frame rate, profile or length is given here, so 99 can only come from the
    // recording.
    Result r = run("--headless --scene Sandbox --input " + rec + watch);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("info: seed 99\n"), std::string::npos) << r.out;
    // 0.5 s and a second's overrun.
    EXPECT_NE(r.out.find("watch t=1.00 "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("watch t=2.00 "), std::string::npos) << r.out;
    // The same recording again, now with a seed on the command line, which wins over the recorded
    // 99.
    r = run("--headless --scene Sandbox --seconds 0.1 --seed 3 --input " + rec);
    EXPECT_NE(r.out.find("info: seed 3\n"), std::string::npos) << r.out;
}
