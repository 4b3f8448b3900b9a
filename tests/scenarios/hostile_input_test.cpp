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
#include <cmath>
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
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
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

namespace {
bool finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool warned(const LogCapture& log, std::initializer_list<const char*> parts) {
    for (const auto& l : log.lines()) {
        bool all = l.level == LogLevel::Warning;
        for (const char* p : parts) all = all && l.text.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}
}  // namespace

// Shapes and placements that are not finite or absurdly large once reached the physics library
// and corrupted its memory. Whoever writes them (a scene, --set, a component), they are now
// refused at the boundary with a warning naming object and field, and the old value stays.
TEST_F(Hostile, AbsurdGeometryIsRefusedWithAWarningAndTheOldValueStays) {
    assets.file("scenes/Absurd.json", R"({"objects": [
      {"name": "Floor", "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Far", "position": [1e35, 2, 0], "scale": [1, -1e31, 1]},
      {"name": "Huge", "position": [0, 3, 0], "components": [{"type": "BoxCollider", "size": [1e35, 1, 1]}]},
      {"name": "Ball", "position": [2, 4, 0],
       "components": [{"type": "SphereCollider", "radius": 1e31}, {"type": "Rigidbody"}]},
      {"name": "Giant", "scale": [1e6, 1, 1],
       "children": [{"name": "Box", "components": [{"type": "BoxCollider", "size": [1e6, 1, 1]}]}]}
    ]})");
    start();
    LogCapture log;
    Log::setEchoToStderr(false);
    ASSERT_TRUE(rt->loadScene("Absurd"));
    World& w = rt->world();
    // A value set from outside before the shapes are built, as --set does.
    std::string error;
    ASSERT_TRUE(setFieldByPath(w, "Floor.BoxCollider.center=[0, 1e38, 0]", error)) << error;
    rt->runFor(1.0);

    Transform& far = w.findPath("Far")->transform();
    EXPECT_EQ(far.localPosition(), Vec3(0));
    EXPECT_EQ(far.localScale(), Vec3(1));
    EXPECT_TRUE(warned(log, {"\"Far\"", "position", "refused"}));
    EXPECT_TRUE(warned(log, {"\"Far\"", "scale", "refused"}));

    auto* huge = w.findPath("Huge")->getComponent<BoxCollider>();
    EXPECT_EQ(huge->size, Vec3(1));
    EXPECT_TRUE(huge->inWorld());
    EXPECT_TRUE(warned(log, {"BoxCollider on Huge", "size", "refused"}));
    EXPECT_EQ(w.findPath("Floor")->getComponent<BoxCollider>()->center, Vec3(0));
    EXPECT_TRUE(warned(log, {"BoxCollider on Floor", "center", "refused"}));
    auto* ball = w.findPath("Ball")->getComponent<SphereCollider>();
    EXPECT_EQ(ball->radius, 0.5f);
    EXPECT_TRUE(warned(log, {"SphereCollider on Ball", "radius", "refused"}));
    EXPECT_TRUE(finite(ball->transform().position()));
    EXPECT_LT(ball->transform().position().y, 4.0f);  // it fell and the world still runs

    // Sane on its own, too large with its parent's scale: left out of the world.
    EXPECT_FALSE(w.findPath("Giant/Box")->getComponent<BoxCollider>()->inWorld());
    EXPECT_TRUE(warned(log, {"BoxCollider on Giant/Box", "left out of the physics world"}));

    // Components write through the same placement.
    const Vec3 at = ball->transform().position();
    ball->transform().setPosition(Vec3(std::nanf(""), 0, 0));
    ball->transform().setLocalScale(Vec3(INFINITY));
    ball->transform().setLocalEulerAngles(Vec3(0, INFINITY, 0));
    EXPECT_EQ(ball->transform().position(), at);
    EXPECT_EQ(ball->transform().localScale(), Vec3(1));
    EXPECT_TRUE(finite(ball->transform().rotation()));
    rt->runFor(0.5);
    EXPECT_TRUE(finite(ball->transform().position()));
    // One warning for each kind of value, not one a frame.
    for (int i = 0; i < 10; ++i) far.setLocalPosition(Vec3(INFINITY));
    int lines = 0;
    for (const auto& l : log.lines()) lines += l.text.find("\"Far\": position") != std::string::npos;
    EXPECT_EQ(lines, 1);
    Log::setEchoToStderr(true);
}

// The reproducer: a crate's box 1e39 wide on Level1 crashed the game in the physics library.
TEST(HostileCommandLine, AnAbsurdColliderSizeOnLevel1IsRefusedClearly) {
    const fs::path dir =
        fs::temp_directory_path() / ("vorrelle-hostile-size-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const Result r = runArgs("cli_collider_size_beyond_float.args", (dir / "prefs.txt").string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("error: --set Props/CrateHall.BoxCollider.size: "), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("beyond the range"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

// A look drag to x = 3e38 once turned the player's position and rotation into NaN for the rest
// of the run.
TEST_F(Hostile, ALookDragFarOffTheScreenLeavesThePlayerWhole) {
    RuntimeOptions o;  // the game's own assets
    rt = std::make_unique<Runtime>(o);
    ASSERT_TRUE(rt->loadScene("Level1"));
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(fixture("input_look_drag_far_off_screen.json"), "look drag", error))
        << error;
    rt->addFrameHook([&] { script.deliver(*rt); });
    GameObject* player = rt->world().findPath("Player");
    GameObject* camera = rt->world().findPath("Player/Head/HeadBob/Main Camera");
    ASSERT_TRUE(player && camera);
    rt->runFor(1.5);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(finite(player->transform().position()));
    EXPECT_TRUE(finite(player->transform().rotation()));
    EXPECT_TRUE(finite(camera->transform().rotation()));
    std::string pitch;
    ASSERT_TRUE(readFieldByPath(
        rt->world(), "Player/Head/HeadBob/Main Camera.CameraFollowExample.rotationx", pitch));
    EXPECT_TRUE(std::isfinite(std::stof(pitch))) << pitch;
}
