// Headless runs that draw keep their memory flat: the offscreen runner waits for the GPU, so
// frames do not pile up in the driver however long the run is.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Peak resident memory (KB) of one run of the game; -1 when it did not end well.
long peakResidentKb(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string binary = VORRELLE_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child's log goes to a file of the test's own, kept out of the test's output.
    const fs::path log =
        fs::temp_directory_path() / ("vorrelle-memory-" + std::to_string(::getpid()) + ".log");
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (FILE* f = std::freopen(log.c_str(), "w", stderr)) (void)f;
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    const bool ended = ::wait4(pid, &status, 0, &usage) == pid;
    std::error_code ignored;
    fs::remove(log, ignored);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status)) return -1;
    return usage.ru_maxrss;
}

}  // namespace

TEST(OffscreenMemory, StaysFlatOverHundredsOfDrawnFrames) {
    const fs::path prefs =
        fs::temp_directory_path() / ("vorrelle-memory-" + std::to_string(::getpid()) + ".txt");
    auto run = [&](const char* seconds) {
        return peakResidentKb({"--headless", "--render", "--scene", "Level1", "--seconds", seconds,
                               "--prefs", prefs.string()});
    };
    const long shortRun = run("1");  // 60 frames
    const long longRun = run("4");   // 240 frames
    fs::remove(prefs);
    ASSERT_GT(shortRun, 0);
    ASSERT_GT(longRun, 0);
    // Frames left queued cost tens of megabytes each second; a flat run grows by a few.
    EXPECT_LT(longRun - shortRun, 24 * 1024)
        << shortRun << " KB after 60 frames, " << longRun << " KB after 240";
}
