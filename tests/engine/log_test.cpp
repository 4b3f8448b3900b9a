/*
 * Checks threshold filtering, the level names shared with the --log-level option, and warnings
 * limited to one per key. LogCapture collects the lines that pass the threshold so that tests can
 * inspect their level, text and order. Because threshold and echo are process-wide, the fixture
 * saves the threshold on construction, turns echo to stderr off for the test and sets both again
 * in TearDown.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"

using namespace engine;

namespace {

// The threshold is the process's: each test puts it back.
struct LogTest : ::testing::Test {
    LogLevel before = Log::threshold();
    void SetUp() override { Log::setEchoToStderr(false); }
    void TearDown() override {
        Log::setThreshold(before);
        Log::setEchoToStderr(true);
    }
};

}  // namespace

TEST_F(LogTest, LinesBelowTheThresholdAreDropped) {
    LogCapture log;
    // Holds only if no earlier test in the process left the threshold changed.
    EXPECT_EQ(Log::threshold(), LogLevel::Info);  // the default
    Log::debug("d1");
    Log::info("i1");
    Log::setThreshold(LogLevel::Debug);
    Log::debug("d2");
    Log::setThreshold(LogLevel::Warning);
    Log::info("i2");
    Log::warning("w1");
    Log::setThreshold(LogLevel::Error);
    Log::warning("w2");
    Log::error("e1");
    std::vector<std::pair<LogLevel, std::string>> got;
    for (const LogLine& l : log.lines()) got.emplace_back(l.level, l.text);
    const std::vector<std::pair<LogLevel, std::string>> want = {{LogLevel::Info, "i1"},
                                                                {LogLevel::Debug, "d2"},
                                                                {LogLevel::Warning, "w1"},
                                                                {LogLevel::Error, "e1"}};
    EXPECT_EQ(got, want);
    // w1 and e1 make two; w2 was dropped under the Error threshold and is not counted.
    EXPECT_EQ(log.warningCount(), 2);  // errors count with the warnings
}

TEST_F(LogTest, LevelsAreNamedAsTheCommandLineWritesThem) {
    for (const LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        EXPECT_EQ(Log::levelNamed(Log::name(l)), l);
    // Names match by exact case, and an unknown name gives an empty result rather than a default
    // level.
    EXPECT_FALSE(Log::levelNamed("Warning"));
    EXPECT_FALSE(Log::levelNamed(""));

    CommandLine cmd;
    std::string error;
    ASSERT_TRUE(CommandLine::parse({"--log-level", "warning"}, cmd, error)) << error;
    EXPECT_EQ(cmd.logLevel, LogLevel::Warning);
    // A level's number is refused just like an unknown word.
    for (const char* bad : {"loud", "2"}) {
        CommandLine c;
        EXPECT_FALSE(CommandLine::parse({"--log-level", bad}, c, error)) << bad;
        EXPECT_EQ(error, std::string("--log-level needs debug, info, warning or error, got \"") +
                             bad + "\"");
    }
    CommandLine c;
    EXPECT_FALSE(CommandLine::parse({"--log-level"}, c, error));
    EXPECT_EQ(error, "--log-level needs a value");
}

TEST_F(LogTest, WarnOnceTellsEachKeyOnceUntilReset) {
    LogCapture log;
    // Two instances, because each remembers its own keys: "target" on one must not silence
    // "target" on the other.
    WarnOnce once, other;
    for (int frame = 0; frame < 3; ++frame) {
        once.warning("target", "no target (frame ", frame, ")");
        once.warning("body", "no body");
        other.warning("target", "another has no target");
    }
    ASSERT_EQ(log.lines().size(), 3u);
    // The key decides, not the text: the message differs each frame, yet only the one from frame 0
    // is logged, so nine calls leave three lines.
    EXPECT_EQ(log.lines()[0].text, "no target (frame 0)");
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.count("no body"), 1);
    EXPECT_EQ(log.count("another has no target"), 1);
    EXPECT_TRUE(once.warned("body"));
    once.reset();
    EXPECT_FALSE(once.warned("body"));
    // After the reset the key counts as new, so the call reports that it logged and the count goes
    // from 1 to 2.
    EXPECT_TRUE(once.warning("body", "no body"));
    EXPECT_EQ(log.count("no body"), 2);
}
