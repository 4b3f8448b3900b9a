/*
 * Exercises a store of integer preferences against real files: values written through one
 * PreferenceStore are read back through another opened later on the same path, so they must have
 * reached the disk. The fixture gives a test its own temporary directory and removes it
 * afterwards. Damaged input must leave an empty store that still saves, and an unwritable location
 * must cost a warning but not the value in memory.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
struct PrefsTest : ::testing::Test {
    // The process id and test name keep parallel runs apart. file is built from dir, so dir must
    // stay declared first.
    fs::path dir = fs::temp_directory_path() / ("vorrelle-prefs-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string file = (dir / "preferences.txt").string();
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};
}  // namespace

TEST_F(PrefsTest, AbsentKeysReadZeroAndWritesSurviveAnotherProcess) {
    {
        PreferenceStore s(file);
        EXPECT_EQ(s.getInt("stcPoints"), 0);
        EXPECT_FALSE(s.hasKey("stcPoints"));
    }
    // A child process writes and dies without any shutdown: each write is already on disk.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // _exit skips the destructor of s, so a save put off until then would be lost. It also keeps
    // the child out of TearDown, which would delete the directory.
    if (pid == 0) {
        PreferenceStore s(file);
        s.setInt("stcPoints", -25000);
        s.setInt("lv2Unlocked", 1);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    PreferenceStore s(file);
    EXPECT_EQ(s.getInt("stcPoints"), -25000);
    EXPECT_EQ(s.getInt("lv2Unlocked"), 1);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
}

TEST_F(PrefsTest, AnyKeyTextAndTheFullIntegerRangeSurvive) {
    // The explicit length 8 counts the zero byte (3 + 1 + 4); without it the key would stop at
    // "nul".
    const std::vector<std::pair<std::string, std::int32_t>> values = {
        {"plain", 1},      {"with space", INT32_MIN},  {"quote\"and\\slash", INT32_MAX},
        {"line\nbreak", 7}, {std::string("nul\0byte", 8), -1}, {"\xc3\xa5\xc3\xa4\xc3\xb6", 42}, {"", 3}};
    {
        PreferenceStore s(file);
        for (auto& [k, v] : values) s.setInt(k, v);
    }
    PreferenceStore s(file);
    for (auto& [k, v] : values) EXPECT_EQ(s.getInt(k), v) << k;
    EXPECT_EQ(s.values().size(), values.size());
}

TEST_F(PrefsTest, DamagedFilesAreSetAsideNotLost) {
    // With two entries the last line is "end 2" and a newline, the six characters the first case
    // cuts off.
    const std::string good = PreferenceStore::encode({{"stcPoints", 120}, {"GDPRoption", 1}});
    const std::vector<std::string> damaged = {
        good.substr(0, good.size() - 6),  // truncated: no end line
        "garbage\n",
        good + "trailing\n",
        "vorrelle-preferences 1\n\"a\" 99999999999\nend 1\n",  // out of range
        "vorrelle-preferences 1\n\"a\" 1\n\"a\" 2\nend 2\n",     // duplicate key
        "",
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        write(damaged[i]);
        LogCapture log;
        Log::setEchoToStderr(false);
        PreferenceStore s(file);
        Log::setEchoToStderr(true);
        // Loading is all or nothing: the entries before "trailing" are valid, yet none of them is
        // kept.
        EXPECT_EQ(s.values().size(), 0u) << i;
        EXPECT_EQ(log.warningCount(), 1) << i;
        EXPECT_FALSE(fs::exists(file)) << i;
        bool kept = false;
        for (auto& e : fs::directory_iterator(dir)) kept = kept || e.path().filename().string().find(".damaged") != std::string::npos;
        EXPECT_TRUE(kept) << i;
        s.setInt("stcPoints", 5);  // the game carries on and saves afresh
        EXPECT_EQ(PreferenceStore(file).getInt("stcPoints"), 5);
        // A .damaged file left by this case would satisfy the search in the next one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
}

TEST_F(PrefsTest, UnwritableLocationWarnsAndKeepsValuesInMemory) {
    LogCapture log;
    Log::setEchoToStderr(false);
    // Directories can't be created under /proc, even by root, so saving fails whatever rights the
    // test runs with.
    PreferenceStore s("/proc/vorrelle-cannot-write/preferences.txt");
    s.setInt("stcPoints", 10);
    Log::setEchoToStderr(true);
    EXPECT_EQ(s.getInt("stcPoints"), 10);
    EXPECT_GE(log.warningCount(), 1);
}
