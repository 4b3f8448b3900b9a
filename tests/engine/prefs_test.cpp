/*
 * Runs PreferenceStore against real files and checks both what it reports in memory and what
 * reaches the disk. A typical test puts bytes in the file, opens a store in an inner scope,
 * compares values and warnings, then reopens or decodes the file once that store is gone. The
 * scopes matter, because a store holds its file until it is destroyed and a second one opened
 * meanwhile keeps its changes in memory. Child processes are forked where a test needs a death
 * without destructors, a user other than root, or writers killed in the middle of a save.
 */
#include "engine/core/Prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <random>

#include "engine/core/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
struct PrefsTest : ::testing::Test {
    // Process id and test name together keep parallel runs and successive tests out of each
    // other's folder. It must stay declared before file, whose initialiser reads it.
    fs::path dir = fs::temp_directory_path() / ("vorrelle-prefs-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string file = (dir / "preferences.txt").string();
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a store opens it. Opening it this way also truncates, so each call replaces the whole
    // content.
    void write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};
std::string slurpFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

TEST_F(PrefsTest, AbsentKeysReadZeroAndWritesSurviveAnotherProcess) {
    {
        // Destroyed before the fork, so the child's store can take the file; otherwise the child's
        // values would stay in its own memory.
        PreferenceStore s(file);
        EXPECT_EQ(s.getInt("stcPoints"), 0);
        EXPECT_FALSE(s.hasKey("stcPoints"));
    }
    // A child process writes and dies without any shutdown: each write is already on disk.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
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
    // Quotes, backslashes and line breaks are the characters that could break a format of one
    // quoted key per line. The nul key passes its length, 3 + 1 + 4 = 8, since a plain literal
    // would end at the nul. The empty key counts as a key like the others.
    const std::vector<std::pair<std::string, std::int32_t>> values = {
        {"plain", 1},      {"with space", INT32_MIN},  {"quote\"and\\slash", INT32_MAX},
        {"line\nbreak", 7}, {std::string("nul\0byte", 8), -1}, {"\xc3\xa5\xc3\xa4\xc3\xb6", 42}, {"", 3}};
    {
        PreferenceStore s(file);
        for (auto& [k, v] : values) s.setInt(k, v);
    }
    PreferenceStore s(file);
    for (auto& [k, v] : values) EXPECT_EQ(s.getInt(k), v) << k;
    // Catches two keys folded into one or a stray extra entry, which the lookups above could miss.
    EXPECT_EQ(s.values().size(), values.size());
}

namespace {
// The names in the folder besides the file and its lock.
std::vector<std::string> besides(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n != "preferences.txt" && n != "preferences.txt.lock") names.push_back(n);
    }
    return names;
}

// Opens the store in a child process that has dropped root's right to read anything, so that
// a file of mode 0 is unreadable as it is for a player; returns "values|file still there".
std::string openUnprivileged(const std::string& file) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The group goes first: once the user id is no longer root's, the process may not change
        // its group. A run that is not root skips this, as mode 0 already shuts out the file's
        // owner.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        Log::setEchoToStderr(false);
        LogCapture log;
        std::string answer;
        {
            PreferenceStore s(file);
            // Three fields parted by spaces: number of values, number of warnings, and whether the
            // store reports a save problem. It is built before setInt, so it describes the opening
            // alone.
            answer = std::to_string(s.values().size()) + " " + std::to_string(log.warningCount()) +
                     " " + (s.saveProblem().empty() ? "saved" : "told");
            s.setInt("stcPoints", 9);  // kept in memory, never written over the file
        }
        if (::write(fds[1], answer.data(), answer.size()) < 0) ::_exit(4);
        ::_exit(0);
    }
    ::close(fds[1]);
    char buf[256];
    // The answer is a few bytes written at once, so one read gets it whole. With the parent's
    // write end closed, a child that dies early gives end of file, and n is 0 instead of the read
    // blocking.
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The status is the raw one from waitpid, so a child that left with 3 shows as 768 (3 * 256).
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "child failed " + std::to_string(status);
}
}  // namespace

TEST_F(PrefsTest, FlawedFilesKeepEveryGoodLineAndOnlyAnEmptyYieldIsSetAside) {
    const std::string good = PreferenceStore::encode({{"stcPoints", 120}, {"GDPRoption", 1}});
    const std::map<std::string, std::int32_t> both = {{"stcPoints", 120}, {"GDPRoption", 1}};
    const std::map<std::string, std::int32_t> none;
    struct Case {
        const char* name;
        std::string text;
        std::map<std::string, std::int32_t> values;
        // Warnings expected from opening the file alone; setAside means the original name is gone
        // and exactly one other file has appeared.
        int warnings;
        bool setAside;
    };
    std::string crlf;
    for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Cutting 6 bytes in the truncated case removes exactly "end 2\n". 99999999999 is too large
    // for a 32-bit value, whose maximum is 2147483647. The last two cases differ on purpose: a
    // file of no bytes is set aside with a warning, while an encoded store without keys is
    // complete and stays in place.
    const Case cases[] = {
        {"CRLF line ends", crlf, both, 0, false},
        {"a byte-order mark", "\xEF\xBB\xBF" + good, both, 0, false},
        {"both", "\xEF\xBB\xBF" + crlf, both, 0, false},
        {"a duplicate key: the last wins",
         "vorrelle-preferences 1\n\"stcPoints\" 1\n\"GDPRoption\" 1\n\"stcPoints\" 120\nend 3\n", both, 0, false},
        {"one bad line", "vorrelle-preferences 1\n\"stcPoints\" 120\n\"GDPRoption\" one\n\"x\" 99999999999\n\"GDPRoption\" 1\nend 2\n",
         both, 2, false},
        {"truncated: no end line", good.substr(0, good.size() - 6), both, 1, false},
        {"trailing junk", good + "trailing\n", both, 1, false},
        {"no header", "\"stcPoints\" 120\n\"GDPRoption\" 1\nend 2\n", both, 0, false},
        {"nothing good in it", "garbage\nmore garbage\n", none, 1, true},
        {"only bad values", "vorrelle-preferences 1\n\"a\" 99999999999\nend 1\n", none, 1, true},
        {"empty", "", none, 1, true},
        {"an empty store", PreferenceStore::encode({}), none, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text);
        // Created anew for each case, so warnings from the case before don't add to this count.
        LogCapture log;
        Log::setEchoToStderr(false);
        {
            PreferenceStore s(file);
            EXPECT_EQ(s.values(), c.values);
            EXPECT_EQ(log.warningCount(), c.warnings);
            EXPECT_TRUE(s.saveProblem().empty());
            EXPECT_EQ(besides(dir).size(), c.setAside ? 1u : 0u);
            EXPECT_EQ(fs::exists(file), !c.setAside);
            s.setInt("stcPoints", 5);  // the game carries on and saves a clean file
        }
        Log::setEchoToStderr(true);
        std::map<std::string, std::int32_t> saved;
        // Read only after the store's scope has ended, so this sees the final file, including for
        // the cases where the original was moved away and a new one had to be made.
        EXPECT_TRUE(PreferenceStore::decode(slurpFile(file), saved));
        EXPECT_EQ(saved.at("stcPoints"), 5);
        // SetUp runs once per test, not per case; without this a file set aside by one case would
        // be counted by besides() in the next.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
}

TEST_F(PrefsTest, AFileThatCannotBeReadIsLeftAloneAndTheStoreStaysInMemory) {
    const std::string text = PreferenceStore::encode({{"stcPoints", 31250}, {"lv2Unlocked", 1}});
    write(text);
    // Root reads a file whatever its mode, which is why the store is opened through
    // openUnprivileged and not here.
    fs::permissions(file, fs::perms::none);
    fs::permissions(dir, fs::perms::all);  // the lock beside it can still be made
    const std::string answer = openUnprivileged(file);
    EXPECT_EQ(answer, "0 1 told") << "values, warnings, the player told";
    // Given back so that slurpFile can read the file when the tests don't run as root.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(slurpFile(file), text) << "the points and unlocks are still there";
    EXPECT_TRUE(besides(dir).empty()) << "nothing set aside";
}

TEST_F(PrefsTest, ASecondCopyOnTheSameFileNeverOverwritesTheFirstsWin) {
    write(PreferenceStore::encode({{"stcPoints", 1000}}));
    // Two copies of the game started on one file, each winning a level on Easy (+1500).
    LogCapture log;
    Log::setEchoToStderr(false);
    // Held by pointer so each copy can be closed at a chosen moment. The order of creation decides
    // the roles: the first takes the file, the second finds it taken.
    auto first = std::make_unique<PreferenceStore>(file);
    auto second = std::make_unique<PreferenceStore>(file);
    Log::setEchoToStderr(true);
    EXPECT_TRUE(first->saveProblem().empty());
    EXPECT_NE(second->saveProblem().find("Another copy"), std::string::npos);
    EXPECT_EQ(log.warningCount(), 1);
    EXPECT_EQ(second->getInt("stcPoints"), 1000) << "the second copy still starts from the file";
    first->setInt("stcPoints", first->getInt("stcPoints") + 1500);
    second->setInt("stcPoints", second->getInt("stcPoints") + 1500);
    second->setInt("lv2Unlocked", 1);
    EXPECT_EQ(second->getInt("stcPoints"), 2500) << "kept in memory for this copy's session";
    // Closed while the first still runs, to show that its destructor doesn't write its values out
    // either.
    second.reset();
    // Both copies reached 1000 + 1500 = 2500, so this number alone can't tell whose save is on
    // disk; the missing lv2Unlocked at the end does. The first copy's next win makes 4000.
    EXPECT_EQ(PreferenceStore(file).getInt("stcPoints"), 2500);
    first->setInt("stcPoints", first->getInt("stcPoints") + 1500);
    first.reset();
    // Once the first copy has gone, the next one owns the file.
    PreferenceStore next(file);
    EXPECT_TRUE(next.saveProblem().empty());
    EXPECT_EQ(next.getInt("stcPoints"), 4000);
    EXPECT_FALSE(next.hasKey("lv2Unlocked"));
}

TEST_F(PrefsTest, AKilledSavesTemporaryFilesGoAndALinkedFileIsWrittenThrough) {
    // The target lives in another folder than the link, so a save that worked beside the link
    // instead of beside the target would be noticed.
    const fs::path real = dir / "real";
    fs::create_directories(real);
    const std::string target = (real / "preferences.txt").string();
    std::ofstream(target) << PreferenceStore::encode({{"stcPoints", 7}});
    fs::create_symlink(target, file);
    // What a save killed between writing and renaming leaves, beside the target; and names
    // that only look alike stay.
    std::ofstream(target + ".tmp.a1B2c3") << "half a sto";
    // Seven characters follow ".tmp." here against six in the name above, and the next name has no
    // second dot. Clearing by the prefix ".tmp" alone would delete both.
    std::ofstream(target + ".tmp.notmine") << "kept";
    std::ofstream(target + ".tmpX") << "kept";
    {
        PreferenceStore s(file);
        EXPECT_EQ(s.getInt("stcPoints"), 7);
        s.setInt("stcPoints", 8);
    }
    // Renaming a new file onto the link's own path would have replaced the link with a regular
    // file and left the target at 7.
    EXPECT_TRUE(fs::is_symlink(file)) << "the link stays a link";
    EXPECT_EQ(PreferenceStore(target).getInt("stcPoints"), 8);
    EXPECT_FALSE(fs::exists(target + ".tmp.a1B2c3"));
    EXPECT_TRUE(fs::exists(target + ".tmp.notmine"));
    EXPECT_TRUE(fs::exists(target + ".tmpX"));
}

TEST_F(PrefsTest, UnwritableLocationWarnsAndKeepsValuesInMemory) {
    LogCapture log;
    Log::setEchoToStderr(false);
    // Folders can't be created under /proc even by root, so this fails for whichever user runs the
    // tests, which a permission mode would not ensure.
    PreferenceStore s("/proc/vorrelle-cannot-write/preferences.txt");
    s.setInt("stcPoints", 10);
    Log::setEchoToStderr(true);
    EXPECT_EQ(s.getInt("stcPoints"), 10);
    EXPECT_GE(log.warningCount(), 1);
}

namespace {
// A missing fixture gives an empty string, not an error here.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(VORRELLE_TEST_FIXTURES) + "/hostile/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names in the folder, sorted; a store that touched a special file would leave a
// ".damaged" or temporary file beside it, or replace it.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory order is unspecified, and callers compare two listings with ==.
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST_F(PrefsTest, OnlyARegularFileIsEverReadWrittenOrSetAside) {
    struct Special {
        const char* name;
        // Text the refusal must contain; it also selects the extra checks at the end of the loop.
        const char* kind;
        std::function<bool(const std::string&)> make;
    };
    const std::vector<Special> specials = {
        {"directory", "a directory", [](const std::string& p) { return fs::create_directory(p); }},
        {"fifo", "a FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        // Our own node with the numbers of the null device; reading gives nothing, so the old
        // store took it for a damaged file and renamed it aside.
        {"chardev", "a character device",
         [](const std::string& p) {
             return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
         }},
        {"oversized", "larger than",
         [](const std::string& p) {
             std::ofstream(p, std::ios::binary)
                 << std::string(PreferenceStore::kMaxFileBytes + 1, 'x');
             return true;
         }},
    };
    int tried = 0;
    for (const auto& sp : specials) {
        const std::string path = (dir / sp.name).string();
        if (!sp.make(path)) {
            // Only the device node may fail to be made, since mknod for one needs privileges.
            // Failure of another kind ends the test with the system's error.
            ASSERT_STREQ(sp.name, "chardev") << std::strerror(errno);
            std::cout
                << "[ NOTE ] mknod is not permitted here; the character-device case is skipped\n";
            continue;
        }
        ++tried;
        // Taken after the special file exists and before a store sees it, so even a new lock file
        // beside it would make the lists differ.
        const auto before = listing(dir);
        // Looks at the name without opening it; opening a FIFO to read would wait for a writer.
        const auto type = fs::symlink_status(path).type();
        std::string reason;
        EXPECT_FALSE(PreferenceStore::usablePath(path, reason)) << sp.name;
        EXPECT_NE(reason.find(sp.kind), std::string::npos) << reason;
        EXPECT_NE(reason.find(path), std::string::npos) << reason;

        LogCapture log;
        Log::setEchoToStderr(false);
        {
            PreferenceStore s(path);
            s.setInt("stcPoints", 7);  // kept in memory; nothing reaches the disk
            EXPECT_EQ(s.getInt("stcPoints"), 7);
            s.save();
        }
        Log::setEchoToStderr(true);
        // One warning in all, although the path is refused at opening and both setInt and save()
        // follow.
        EXPECT_EQ(log.warningCount(), 1) << sp.name;
        EXPECT_EQ(listing(dir), before) << sp.name;
        EXPECT_EQ(fs::symlink_status(path).type(), type) << sp.name;
        // Compared as std::string because == on two char pointers would compare addresses.
        if (sp.kind == std::string("a directory")) {
            // The listing above doesn't descend into folders, so a file created inside this one
            // needs its own check.
            EXPECT_TRUE(fs::is_empty(path));
        }
        if (sp.kind == std::string("larger than")) {
            EXPECT_EQ(fs::file_size(path), PreferenceStore::kMaxFileBytes + 1);
        }
    }
    // The directory, the FIFO and the oversized file can be made without privileges, so three is
    // the least.
    EXPECT_GE(tried, 3);
}

TEST_F(PrefsTest, TwoWritersKilledAtRandomMomentsLeaveOneWritersCompleteStore) {
    std::map<std::string, std::int32_t> base;
    ASSERT_TRUE(PreferenceStore::decode(fixture("prefs_two_writers_store.txt"), base));
    // Each writer saves its own whole store over and over: the fixture's keys, its number and
    // a counter. The file must always be exactly one of those stores.
    auto writer = [&](int id) {
        // The parent gets the pid back, or -1 if the fork failed. The child never returns from
        // here: it saves in an endless loop until it is killed.
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        PreferenceStore s(file);
        for (auto& [k, v] : base) s.setInt(k, v);
        for (int i = 1;; ++i) {
            s.setInt("writer", id);
            s.setInt("count", i);
        }
    };
    auto isOneWritersStore = [&](const std::string& text) {
        std::map<std::string, std::int32_t> got;
        if (!PreferenceStore::decode(text, got)) return false;
        // A store without a writer key gets 0 and is refused; callers accept the untouched fixture
        // by comparing its text first. The count may still be missing, between a writer's first
        // two saves, and erasing an absent key does nothing. Example: the fixture's keys plus
        // writer 2 and count 17 reduce to base and pass.
        const std::int32_t id = got.count("writer") ? got["writer"] : 0;
        got.erase("writer");
        got.erase("count");
        return (id == 1 || id == 2) && got == base;
    };
    auto read = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The fixed seed repeats the same delays on each run, though how the processes interleave
    // still varies.
    std::mt19937 rng(13);
    constexpr int kTrials = 25;
    for (int trial = 0; trial < kTrials; ++trial) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The fixture as the file both writers start from.
        std::ofstream(file, std::ios::binary) << fixture("prefs_two_writers_store.txt");
        pid_t a = writer(1), b = writer(2);
        // However the trial ends, no writer outlives it.
        const auto reap = [&] {
            // Setting the pid to -1 makes a second call harmless, as reap runs both by hand and
            // from the guard below. The test for > 0 also keeps a failed fork's -1 away from kill,
            // where it would mean every process we may signal.
            for (pid_t* p : {&a, &b})
                if (*p > 0) {
                    ::kill(*p, SIGKILL);
                    ::waitpid(*p, nullptr, 0);
                    *p = -1;
                }
        };
        // Serves as a scope guard, so a failed ASSERT that returns early still kills the writers.
        // The address of rng is only a non-null placeholder: unique_ptr doesn't call its deleter
        // for null.
        const std::unique_ptr<void, std::function<void(void*)>> reaper(&rng, [&](void*) { reap(); });
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        // Between 2 and just under 42 milliseconds, drawn separately for each writer, so either
        // may die first.
        const auto stopA =
            std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 40000 + 2000);
        const auto stopB =
            std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 40000 + 2000);
        bool aliveA = true, aliveB = true;
        int samples = 0;
        while (aliveA || aliveB) {
            const auto now = std::chrono::steady_clock::now();
            // kill returns 0 on success, which turns the flag false. The dead child stays unreaped
            // until reap(), so its pid can't pass to another process meanwhile.
            if (aliveA && now >= stopA) aliveA = ::kill(a, SIGKILL) != 0;
            if (aliveB && now >= stopB) aliveB = ::kill(b, SIGKILL) != 0;
            const std::string text = read();
            ++samples;
            // Until a writer's first change is saved, the file is still the starting fixture,
            // which has no writer key.
            if (text != fixture("prefs_two_writers_store.txt")) {
                ASSERT_TRUE(isOneWritersStore(text))
                    << "trial " << trial << ", sample " << samples << ":\n"
                    << text;
            }
        }
        reap();  // gone, and their hold on the file with them
        const std::string last = read();
        EXPECT_TRUE(last == fixture("prefs_two_writers_store.txt") || isOneWritersStore(last))
            << last;
        // A store opened afterwards reads it without setting anything aside.
        LogCapture log;
        PreferenceStore after(file);
        // Zero also rules out the warning for a file held by another copy, so the killed writers'
        // hold must be gone.
        EXPECT_EQ(log.warningCount(), 0) << "trial " << trial;
        EXPECT_EQ(after.getInt("stcPoints"), 31250);
    }
}
