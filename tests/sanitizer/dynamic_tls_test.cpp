// The sanitizer runtime must survive a leak check in a process whose dynamically allocated
// thread-local block lands 16 bytes past a page boundary (see cmake/sanitizer_defaults.cpp).
// Each child loads the module once the parent's allocations have moved the heap on by one more
// block, so across the range some child's block lands where the fault shows.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int __lsan_do_recoverable_leak_check();

namespace {

constexpr int kPageSize = 4096;
constexpr int kFaultOffset = 16;  // where the runtime mistakes the chunk header for glibc's
constexpr int kBlockSize = sizeof(void*);
constexpr int kChildren = 1024;
constexpr int kExitAtFaultOffset = 3;

[[noreturn]] void child() {
    void* module = dlopen(VORRELLE_TLS_MODULE, RTLD_NOW);
    if (!module) _exit(10);
    auto address = reinterpret_cast<void* (*)()>(dlsym(module, "tlsSlotAddress"));
    if (!address) _exit(11);
    const auto at = reinterpret_cast<std::uintptr_t>(address());
    if (__lsan_do_recoverable_leak_check() != 0) _exit(12);
    _exit(at % kPageSize == kFaultOffset ? kExitAtFaultOffset : 0);
}

TEST(DynamicTls, ALeakCheckSurvivesABlockJustPastAPageBoundary) {
    std::vector<std::unique_ptr<void, decltype(&std::free)>> shift;
    bool atFault = false;
    for (int i = 0; i < kChildren && !atFault; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) child();
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "child " << i << " died of signal " << WTERMSIG(status);
        ASSERT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == kExitAtFaultOffset)
            << "child " << i << " exited " << WEXITSTATUS(status);
        atFault = WEXITSTATUS(status) == kExitAtFaultOffset;
        shift.emplace_back(std::malloc(kBlockSize), &std::free);
    }
    EXPECT_TRUE(atFault) << "no child's block landed " << kFaultOffset
                          << " bytes past a page boundary, so the case was not tried";
}

}  // namespace
