#include "engine/platform/Processes.h"

#include <sys/wait.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <csignal>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

namespace engine::platform {

std::optional<std::vector<std::optional<std::string>>> runInChildProcesses(
    std::size_t count, int atOnce, const std::function<std::string(std::size_t)>& work,
    std::string& reason) {
    constexpr std::size_t kMaxAnswer = 4096;
    std::vector<std::optional<std::string>> results(count);
    std::map<pid_t, std::pair<std::size_t, int>> running;  // child: its job and its pipe
    // With SIGCHLD ignored the system reaps children itself and wait() finds none: the children
    // are waited for here with the default disposition, and the caller's is restored after.
    struct sigaction ours {}, callers {};
    ours.sa_handler = SIG_DFL;
    sigemptyset(&ours.sa_mask);
    ::sigaction(SIGCHLD, &ours, &callers);
    struct Restore {
        struct sigaction& old;
        ~Restore() { ::sigaction(SIGCHLD, &old, nullptr); }
    } restore{callers};
    const pid_t parent = ::getpid();
    auto collectOne = [&] {
        int status = 0;
        pid_t pid;
        do pid = ::waitpid(-1, &status, 0);
        while (pid < 0 && errno == EINTR);
        if (pid < 0) {
            // No child left to wait for (reaped elsewhere): what they wrote is still read.
            status = 1 << 8;
            pid = running.begin()->first;
        }
        auto it = running.find(pid);
        if (it == running.end()) return;
        std::string answer;
        char buf[512];
        for (;;) {
            const ssize_t n = ::read(it->second.second, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || answer.size() + static_cast<std::size_t>(n) > kMaxAnswer) break;
            answer.append(buf, static_cast<std::size_t>(n));
        }
        ::close(it->second.second);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) results[it->second.first] = answer;
        running.erase(it);
    };
    auto failed = [&] {
        reason = std::strerror(errno);
        while (!running.empty()) collectOne();
        return std::nullopt;
    };
    std::size_t next = 0;
    while (next < count || !running.empty()) {
        if (next < count && static_cast<int>(running.size()) < std::max(1, atOnce)) {
            const std::size_t job = next++;
            int fds[2];
            if (::pipe(fds) != 0) return failed();
            std::fflush(stdout);  // or the child would print the parent's pending output again
            const pid_t pid = ::fork();
            if (pid == 0) {
#ifdef __linux__
                // Children die with the parent; one whose parent is already gone stops at once.
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
                if (::getppid() != parent) ::_exit(1);
                ::close(fds[0]);
                const std::string answer = work(job).substr(0, kMaxAnswer);
                std::size_t done = 0;
                while (done < answer.size()) {
                    const ssize_t n = ::write(fds[1], answer.data() + done, answer.size() - done);
                    if (n < 0 && errno == EINTR) continue;
                    if (n <= 0) ::_exit(1);
                    done += static_cast<std::size_t>(n);
                }
                ::_exit(0);
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                return failed();
            }
            running[pid] = {job, fds[0]};
            continue;
        }
        collectOne();
    }
    return results;
}

}  // namespace engine::platform
