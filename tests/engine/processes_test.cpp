#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/platform/Processes.h"

using namespace engine;

// Each job's answer comes back in its place, whatever order the children end in; a child that
// dies early gives none.
TEST(ChildProcesses, AnswersComeBackInJobOrderAndADeadChildGivesNone) {
    std::string reason;
    const auto answers = platform::runInChildProcesses(
        7, 3,
        [](std::size_t i) -> std::string {
            if (i == 4) ::_exit(3);
            ::usleep(static_cast<useconds_t>((7 - i) * 2000));
            return "job " + std::to_string(i) + std::string(i == 6 ? 6000 : 0, '.');
        },
        reason);
    ASSERT_TRUE(answers) << reason;
    ASSERT_EQ(answers->size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        if (i == 4) {
            EXPECT_FALSE((*answers)[i]);
            continue;
        }
        ASSERT_TRUE((*answers)[i]);
        EXPECT_EQ((*answers)[i]->rfind("job " + std::to_string(i), 0), 0u);
    }
    EXPECT_EQ((*answers)[6]->size(), 4096u) << "a long answer is cut, not lost";
    EXPECT_TRUE(platform::runInChildProcesses(0, 2, [](std::size_t) { return std::string(); }, reason));
}
