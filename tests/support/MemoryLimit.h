#pragma once
// Runs a piece of a test in a child process whose address space is capped, so that a decoder
// that believes a file's claims fails (or is killed) in the child instead of taking the
// machine's memory. Under AddressSanitizer, whose shadow memory alone is larger than any cap,
// the child runs uncapped; the tests then rest on what they check of the result.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryCapped = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryCapped = false;
#else
constexpr bool kMemoryCapped = true;
#endif
#else
constexpr bool kMemoryCapped = true;
#endif

// work()'s answer (up to 4 KiB), or "died: STATUS" when the child did not end normally.
inline std::string underMemoryLimit(std::size_t bytes, const std::function<std::string()>& work) {
    int fds[2];
    if (::pipe(fds) != 0) return "died: no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (kMemoryCapped) {
            const rlimit cap{bytes, bytes};
            ::setrlimit(RLIMIT_AS, &cap);
        }
        const std::string answer = work().substr(0, 4096);
        const bool ok = ::write(fds[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        ::_exit(ok ? 0 : 1);
    }
    ::close(fds[1]);
    std::string answer;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) answer.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "died: " + std::to_string(status);
    return answer;
}

}  // namespace testsupport
