// The files the command line names, against everything a path can be: outputs (--record,
// --screenshot) and inputs (--assets, --input) on a folder, a FIFO, a device node, a link to a
// FIFO, a planted link under a temporary name and a full disk. Each is refused before the run
// or fails leaving the earlier file intact, and never hangs. Every case lives in a temporary
// folder of its own.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>

#include "GameProcess.h"

namespace fs = std::filesystem;

namespace {
using Result = ProcessResult;

// The game under a time limit: a FIFO that blocks it ends as status 124, not a hung test.
Result run(const std::string& args) {
    return runCommand("timeout -k 2 20 " + std::string(VORRELLE_BINARY) + " " + args);
}

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct FilePaths : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("vorrelle-paths-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string base() { return "--headless --prefs " + (dir / "home" / "prefs.txt").string() + " --scene Sandbox --seconds 0.2 "; }
};

// What a row's path is made as; false when this machine does not allow it (mknod).
struct Kind {
    const char* name;
    std::function<bool(const fs::path&)> make;
    const char* says;  // in the error line
};
const Kind kKinds[] = {
    {"folder", [](const fs::path& p) { return fs::create_directory(p); }, "is a directory"},
    {"FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, "is a FIFO"},
    // Our own node with the null device's numbers, in the temporary folder.
    {"device", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
     "is a character device"},
    {"link to a FIFO",
     [](const fs::path& p) {
         const fs::path fifo = p.string() + ".fifo";
         return ::mkfifo(fifo.c_str(), 0600) == 0 && ::symlink(fifo.c_str(), p.c_str()) == 0;
     },
     "is a FIFO"},
};
}  // namespace

TEST_F(FilePaths, OutputsAndInputsThatAreNotRegularFilesAreRefusedBeforeTheRun) {
    struct Option {
        const char* option;
        const char* file;  // the name the path is made under
        std::string args;  // what else the run needs
    };
    const Option options[] = {
        {"--record", "run.json", ""},
        {"--screenshot", "shot.png", "--render --at 0.1"},
        {"--assets", "pack.zip", ""},
        {"--input", "script.json", ""},
    };
    int skipped = 0;
    for (const Kind& k : kKinds) {
        for (const Option& o : options) {
            SCOPED_TRACE(std::string(o.option) + " on a " + k.name);
            std::string folder = std::string(k.name) + "-" + (o.option + 2);
            std::replace(folder.begin(), folder.end(), ' ', '-');
            const fs::path row = dir / folder;
            fs::create_directories(row);
            const fs::path path = row / o.file;
            if (!k.make(path)) {
                ASSERT_STREQ(k.name, "device") << std::strerror(errno);
                ++skipped;
                continue;
            }
            const auto type = fs::symlink_status(path).type();
            const Result r = run(base() + o.option + " " + path.string() + " " + o.args);
            EXPECT_EQ(r.status, 2) << r.out;
            const std::string line = "error: " + std::string(o.option) + ": " + path.string() + " " + k.says;
            EXPECT_EQ(r.out.rfind(line, 0), 0u) << r.out;
            EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
            EXPECT_EQ(fs::symlink_status(path).type(), type);
            // Nothing was made beside it.
            EXPECT_EQ(std::distance(fs::directory_iterator(row), {}), k.name == std::string("link to a FIFO") ? 2 : 1);
        }
    }
    if (skipped) std::cout << "[ NOTE ] mknod is not permitted here; the device rows are skipped\n";
}

TEST_F(FilePaths, APlantedLinkUnderATemporaryNameIsNeverFollowed) {
    // The names a writer of OUT could be expected to use for its temporary file, each a link
    // to a file that must stay as it is.
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "untouched";
    const fs::path out = dir / "run.json";
    for (const char* suffix : {".part", ".tmp", ".tmp.XXXXXX", "~"})
        fs::create_symlink(victim, out.string() + suffix);
    const Result r = run(base() + "--record " + out.string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(slurp(victim), "untouched");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out)));
    EXPECT_NE(slurp(out).find("\"events\""), std::string::npos);
    // Only the planted links, the two files and the preference folder: no temporary file is
    // left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 4 + 2 + 1);
}

TEST_F(FilePaths, AFullDiskLeavesTheEarlierFileIntactAndSaysSo) {
    const fs::path disk = dir / "disk";
    fs::create_directories(disk);
    if (::mount("vorrelle-test", disk.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (" << std::strerror(errno)
                     << "); the full-disk case needs root";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};
    const fs::path recording = disk / "run.json", shot = disk / "shot.png";
    std::ofstream(recording) << "earlier recording";
    std::ofstream(shot) << "earlier picture";
    {
        // Fill what is left to the last byte.
        std::ofstream fill(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) fill.flush();
    }
    {
        std::ofstream fill(disk / "filler2", std::ios::binary);
        while (fill.put('x')) fill.flush();
    }
    Result r = run(base() + "--record " + recording.string());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("error: cannot write the recording " + recording.string()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("left as it was"), std::string::npos) << r.out;
    EXPECT_EQ(slurp(recording), "earlier recording");

    r = run(base() + "--render --screenshot " + shot.string() + " --at 0.1");
    EXPECT_EQ(slurp(shot), "earlier picture");
    if (r.out.find("No GL context") == std::string::npos) {
        EXPECT_EQ(r.status, 1) << r.out;
        EXPECT_NE(r.out.find("Screenshot " + shot.string() + " could not be written"), std::string::npos) << r.out;
    }
    // No temporary file stays on the full disk.
    EXPECT_EQ(std::distance(fs::directory_iterator(disk), {}), 4);
}
