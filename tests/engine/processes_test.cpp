/*
 * Tests platform::runInChildProcesses from the caller's side: answers placed by job index, work
 * under an ignored SIGCHLD, and children that end when their parent is killed. Where a call might
 * hang or its caller has to die, the test forks a separate process for it and learns the outcome
 * from an exit status or from pids sent through a pipe.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <string>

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
            // Job 0 sleeps 14 ms and job 6 only 2 ms, so finishing order tends to run against job
            // order. Job 6 answers with 5 + 6000 = 6005 bytes, more than the 4096 expected back.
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
        // rfind with position 0 can only match at the start, so this checks the prefix.
        EXPECT_EQ((*answers)[i]->rfind("job " + std::to_string(i), 0), 0u);
    }
    EXPECT_EQ((*answers)[6]->size(), 4096u) << "a long answer is cut, not lost";
    EXPECT_TRUE(platform::runInChildProcesses(0, 2, [](std::size_t) { return std::string(); }, reason));
}

namespace {
// Runs body in a child that may take at most `seconds`; its exit status, or -1 when it was
// killed for taking longer (or crashed).
int boundedChild(unsigned seconds, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(seconds);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // An alarm that goes off ends the child by signal, so a hang shows up as -1 instead of
    // blocking the test run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool gone(pid_t pid) {
    if (::kill(pid, 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The state letter stands two places after the command name's closing bracket. The name may
    // itself contain brackets, hence the last one: "42 (a) b) Z" gives Z, a process that is dead
    // but not yet reaped.
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}
}  // namespace

TEST(ChildProcesses, WorkWithSigchldIgnoredAndLeaveTheCallersDisposition) {
    const int status = boundedChild(20, [] {
        ::signal(SIGCHLD, SIG_IGN);
        // With SIGCHLD ignored the kernel reaps children itself, so waitpid can't deliver their
        // exit status.
        std::string reason;
        const auto answers = platform::runInChildProcesses(
            6, 2, [](std::size_t i) { return std::to_string(i * i); }, reason);
        if (!answers || answers->size() != 6) return 2;
        for (std::size_t i = 0; i < 6; ++i)
            if ((*answers)[i] != std::to_string(i * i)) return 3;
        struct sigaction now {};
        ::sigaction(SIGCHLD, nullptr, &now);
        return now.sa_handler == SIG_IGN ? 0 : 4;
    });
    EXPECT_EQ(status, 0) << "-1: it did not finish (or crashed); 2-3: answers lost; 4: SIGCHLD left changed";
}

TEST(ChildProcesses, DieWithTheirParent) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t parent = ::fork();
    ASSERT_GE(parent, 0);
    if (parent == 0) {
        ::close(fds[0]);
        std::string reason;
        platform::runInChildProcesses(
            2, 2,
            [&](std::size_t) {
                const pid_t me = ::getpid();
                // A write this small to a pipe is atomic, so the two children's pids can't mix.
                if (::write(fds[1], &me, sizeof me) != sizeof me) ::_exit(1);
                ::sleep(60);
                return std::string();
            },
            reason);
        ::_exit(0);
    }
    ::close(fds[1]);
    pid_t children[2] = {0, 0};
    // Waiting for both pids proves both children are running before their parent is killed.
    for (pid_t& c : children) ASSERT_EQ(::read(fds[0], &c, sizeof c), static_cast<ssize_t>(sizeof c));
    ::close(fds[0]);
    ::kill(parent, SIGKILL);
    ::waitpid(parent, nullptr, 0);
    for (pid_t c : children) {
        bool dead = false;
        // Allows up to 200 * 10 ms = 2 seconds, as the children's death isn't immediate.
        for (int i = 0; i < 200 && !dead; ++i) {
            dead = gone(c);
            if (!dead) ::usleep(10000);
        }
        EXPECT_TRUE(dead) << "child " << c << " outlived the parent";
        if (!dead) ::kill(c, SIGKILL);
    }
}
