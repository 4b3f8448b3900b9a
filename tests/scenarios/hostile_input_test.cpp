// Hostile files and arguments: each reproducer under fixtures/hostile once crashed the game,
// hung it or lost a value; now each gets a clear message and the game carries on or stops
// cleanly.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "TestAssets.h"
#include "engine/Engine.h"
#include "engine/ads/HouseAds.h"
#include "engine/anim/AnimationClip.h"
#include "engine/app/InputScript.h"
#include "engine/app/Runtime.h"
#include "engine/scene/SceneLoader.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(VORRELLE_TEST_FIXTURES) + "/hostile/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Result {
    int status;
    std::string out;  // standard output and standard error together
};

// Runs the game with the arguments of an .args fixture (one per line), @PREFS@ replaced.
Result runArgs(const std::string& argsFixture, const std::string& prefs) {
    std::string cmd = VORRELLE_BINARY;
    const std::string args = fixture(argsFixture);
    std::istringstream lines(args);
    std::string a;
    while (std::getline(lines, a)) cmd += " '" + (a == "@PREFS@" ? prefs : a) + "'";
    if (args.find("@PREFS@") == std::string::npos) cmd += " --prefs '" + prefs + "'";
    cmd += " 2>&1";
    Result r{-1, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = ::pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
    return r;
}

std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Hostile : ::testing::Test {
    testsupport::TempAssets assets{std::string("hostile-") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::unique_ptr<Runtime> rt;
    void start() {
        auto o = assets.options();
        rt = std::make_unique<Runtime>(o);
    }
    void TearDown() override { rt.reset(); }
};
}  // namespace

// Numbers a double cannot hold, nesting a hundred thousand deep and plain broken text: every
// loader turns each into its usual error naming the file, and nothing is loaded.
TEST_F(Hostile, EveryJsonErrorOfEveryLoaderNamesTheFile) {
    start();
    Log::setEchoToStderr(false);
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"a number beyond a double", fixture("scene_number_beyond_double.json")},
        {"a negative one", R"({"objects": [], "settings": {"x": -1e400}})"},
        {"nesting 100000 deep", fixture("scene_nested_100000_deep.json")},
        {"broken text", R"({"objects": [1, )"},
    };
    for (const auto& [what, text] : texts) {
        SCOPED_TRACE(what);
        {
            assets.file("scenes/Bad.json", text);
            LogCapture log;
            EXPECT_FALSE(rt->loadScene("Bad"));
            ASSERT_EQ(log.warningCount(), 1);
            EXPECT_NE(log.lines()[0].text.find("scenes/Bad.json: "), std::string::npos)
                << log.lines()[0].text;
        }
        {
            assets.file("prefabs/Bad.json", text);
            assets.file("scenes/UsesBad.json", R"({"objects": [{"prefab": "Bad"}]})");
            LogCapture log;
            EXPECT_FALSE(rt->loadScene("UsesBad"));
            ASSERT_EQ(log.warningCount(), 1);
            EXPECT_NE(log.lines()[0].text.find("prefabs/Bad.json: "), std::string::npos)
                << log.lines()[0].text;
        }
        {
            std::string error;
            EXPECT_FALSE(AnimationClip::parse(text, "anims/Bad.json", error));
            EXPECT_EQ(error.rfind("anims/Bad.json: ", 0), 0u) << error;
        }
        {
            InputScript script;
            std::string error;
            EXPECT_FALSE(script.parse(text, "taps.json", error));
            EXPECT_EQ(error.rfind("taps.json: ", 0), 0u) << error;
        }
        {
            assets.file("settings/ads.json", text);
            LogCapture log;
            const HouseAdsSettings s = HouseAdsSettings::load();
            EXPECT_EQ(s.fillRate, HouseAdsSettings{}.fillRate);
            ASSERT_EQ(log.warningCount(), 1);
            EXPECT_EQ(log.lines()[0].text.rfind("settings/ads.json: ", 0), 0u)
                << log.lines()[0].text;
        }
    }
    // A value given on the command line nests no deeper.
    assets.file("scenes/Timer.json",
                R"({"objects": [{"name": "T", "components": [{"type": "TimedActivation"}]}]})");
    ASSERT_TRUE(rt->loadScene("Timer"));
    std::string error;
    EXPECT_FALSE(setFieldByPath(
        rt->world(),
        "T.TimedActivation.delay=" + std::string(100000, '[') + std::string(100000, ']'), error));
    EXPECT_NE(error.find("levels deep"), std::string::npos) << error;
    Log::setEchoToStderr(true);
}

// 2147483648 once became -2147483648 and 3e9 was cast with undefined behaviour.
TEST_F(Hostile, WholeNumbersOutOfRangeAreRefusedNeverWrapped) {
    start();
    Log::setEchoToStderr(false);
    assets.file("scenes/Wraps.json", fixture("scene_whole_number_beyond_int.json"));
    {
        LogCapture log;
        EXPECT_FALSE(rt->loadScene("Wraps"));
        ASSERT_EQ(log.warningCount(), 1);
        const std::string& msg = log.lines()[0].text;
        for (const char* part : {"scenes/Wraps.json", "\"Hud\"", "Canvas.sortOrder", "2147483648"})
            EXPECT_NE(msg.find(part), std::string::npos) << part << " in " << msg;
    }
    assets.file(
        "scenes/Hud.json",
        R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas", "sortOrder": 5}]}]})");
    ASSERT_TRUE(rt->loadScene("Hud"));
    struct Case {
        const char* value;
        bool accepted;
        const char* reads;  // the field afterwards
    };
    const Case cases[] = {
        {"2147483648", false, "5"},
        {"3e9", false, "5"},
        {"-2147483649", false, "5"},
        {"1e300", false, "5"},
        {"18446744073709551615", false, "5"},
        {"1.5", false, "5"},
        {"2147483647", true, "2147483647"},
        {"-2147483648", true, "-2147483648"},
        {"7.0", true, "7"},
    };
    for (const auto& c : cases) {
        std::string error, now;
        ASSERT_TRUE(setFieldByPath(rt->world(), "Hud.Canvas.sortOrder=5", error));
        EXPECT_EQ(
            setFieldByPath(rt->world(), std::string("Hud.Canvas.sortOrder=") + c.value, error),
            c.accepted)
            << c.value;
        if (!c.accepted) {
            EXPECT_NE(error.find("whole number"), std::string::npos) << error;
        }
        ASSERT_TRUE(readFieldByPath(rt->world(), "Hud.Canvas.sortOrder", now));
        EXPECT_EQ(now, c.accepted ? c.reads : "5") << c.value;
    }
    Log::setEchoToStderr(true);
}

// Thirty prefabs that each hold the next twice once expanded to a million objects.
TEST_F(Hostile, PrefabFanOutStopsAtTheObjectCapWithAClearError) {
    const nlohmann::json bundle = nlohmann::json::parse(fixture("prefabs_fan_out.json"));
    for (auto& [name, text] : bundle["scenes"].items())
        assets.file("scenes/" + name + ".json", text.dump());
    for (auto& [name, text] : bundle["prefabs"].items())
        assets.file("prefabs/" + name + ".json", text.dump());
    start();
    LogCapture log;
    Log::setEchoToStderr(false);
    EXPECT_FALSE(rt->loadScene("FanOut"));
    Log::setEchoToStderr(true);
    ASSERT_EQ(log.warningCount(), 1);
    EXPECT_NE(log.lines()[0].text.find(
                  "more than " + std::to_string(SceneBuilder::kMaxObjectsPerLoad) + " objects"),
              std::string::npos)
        << log.lines()[0].text;
    EXPECT_EQ(rt->world().findPath("Fan01"), nullptr);
    // A scene just under the cap still loads.
    assets.file("scenes/Wide.json", R"({"objects": [{"prefab": "Fan18"}]})");
    EXPECT_TRUE(rt->loadScene("Wide"));  // 2^13 - 1 objects
}

// A directory, a FIFO or a device given as the preference file: the old store renamed it
// aside and put a regular file in its place, read a device until memory ran out, or blocked on
// the FIFO. Now: one error line, status 1, nothing touched. Only our own nodes are used here.
TEST(HostileCommandLine, APreferencePathThatIsNotARegularFileIsRefusedUntouched) {
    const fs::path dir =
        fs::temp_directory_path() / ("vorrelle-hostile-prefs-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Special {
        const char* name;
        std::function<bool(const std::string&)> make;
    };
    const Special specials[] = {
        {"directory", [](const std::string& p) { return fs::create_directory(p); }},
        {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        {"chardev",
         [](const std::string& p) {
             return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
         }},
    };
    int tried = 0;
    for (const auto& sp : specials) {
        const std::string path = (dir / sp.name).string();
        if (!sp.make(path)) {
            ASSERT_STREQ(sp.name, "chardev") << std::strerror(errno);
            std::cout
                << "[ NOTE ] mknod is not permitted here; the character-device case is skipped\n";
            continue;
        }
        ++tried;
        const auto before = listing(dir);
        const auto type = fs::symlink_status(path).type();
        const Result r = runArgs("cli_prefs_not_a_regular_file.args", path);
        EXPECT_EQ(r.status, 1) << sp.name << "\n" << r.out;
        EXPECT_EQ(r.out.rfind("error: preference file " + path + " is ", 0), 0u) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_EQ(listing(dir), before) << sp.name;
        EXPECT_EQ(fs::symlink_status(path).type(), type) << sp.name;
    }
    EXPECT_GE(tried, 2);
    fs::remove_all(dir);
}
