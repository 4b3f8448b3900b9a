// Assets read from a packed archive: built by the packing tool from a small folder, opened as
// a root like a folder, every read going through the archive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/core/Assets.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Builds a fresh folder tree and archive for every test, then points the asset roots at them as
// each case needs.
struct AssetPackTest : ::testing::Test {
    // The process id and test name keep runs that happen side by side out of each other's files.
    fs::path dir = fs::temp_directory_path() /
                   ("vorrelle-pack-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string archive = (dir / "assets.zip").string();
    // 100003 characters, with a distinct ending so that a read cut short cannot compare equal.
    std::string big = std::string(100000, 'x') + "end";

    void SetUp() override {
        write("authored/scenes/Tiny.json",
              R"({"objects": [{"name": "Lamp", "position": [0, 2, 0]}]})");
        write("authored/texts/shared.txt", "authored");
        write("authored/texts/big.txt", big);
        // Same relative name as in the authored folder but different text, which shows whose copy
        // ends up in the archive.
        write("generated/texts/shared.txt", "generated");
        write("generated/sounds/only.txt", "generated only");
        // Left out of the packing command, so it can be found only through a folder root.
        write("loose/texts/loose.txt", "loose");
        const std::string cmd = std::string(VORRELLE_PACK_TOOL) + " " + archive + " " +
                                (dir / "authored").string() + " " + (dir / "generated").string() +
                                " >/dev/null";
        // A fatal failure in SetUp skips the test body, so no case runs against an archive that
        // was not built.
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void TearDown() override {
        // Clears the roots first, so that none still points into the folder when it is deleted.
        Assets::setRoots({});
        fs::remove_all(dir);
    }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel, std::ios::binary) << text;
    }
};
}  // namespace

TEST_F(AssetPackTest, EntriesReadFromTheArchiveBeforeLaterRoots) {
    ASSERT_TRUE(Assets::setRoots({archive, (dir / "loose").string()}));
    EXPECT_EQ(Assets::resolve("texts/shared.txt"), archive + "/texts/shared.txt");
    EXPECT_EQ(Assets::readText("texts/shared.txt"), "authored");  // the first folder packed wins
    EXPECT_EQ(Assets::readText("sounds/only.txt"), "generated only");
    EXPECT_EQ(Assets::readText("texts/big.txt"), big);  // many reads through the stream
    EXPECT_EQ(Assets::readText("texts/loose.txt"), "loose");
    EXPECT_FALSE(Assets::readText("texts/none.txt"));
    EXPECT_FALSE(Assets::exists("texts"));  // folders are not assets
}

// Covers a leading climb, a climb from inside a folder, an absolute path and a backslash
// separator; each must resolve to an empty string.
TEST_F(AssetPackTest, NamesThatClimbOutAreRefused) {
    ASSERT_TRUE(Assets::setRoots({archive}));
    for (const char* name :
         {"../assets.zip", "texts/../../assets.zip", "/texts/shared.txt", "texts\\shared.txt"})
        EXPECT_EQ(Assets::resolve(name), "") << name;
}

TEST_F(AssetPackTest, MissingOrBrokenArchivesAreReported) {
    write("notzip.zip", "this is not an archive");
    const std::pair<std::string, const char*> cases[] = {
        {(dir / "missing.zip").string(), "cannot open asset archive"},
        {(dir / "notzip.zip").string(), "cannot be read as a zip archive"},
    };
    for (const auto& [file, message] : cases) {
        std::string error;
        // The call reports failure but still installs the usable root, which the read below
        // depends on.
        EXPECT_FALSE(Assets::setRoots({file, (dir / "loose").string()}, &error)) << file;
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_EQ(Assets::readText("texts/loose.txt"), "loose");  // the other roots still serve
    }
}

TEST_F(AssetPackTest, ARuntimeLoadsScenesFromTheArchive) {
    RuntimeOptions o;
    o.assetRoots = {archive};
    Runtime rt(o);
    ASSERT_TRUE(rt.loadScene("Tiny"));
    ASSERT_TRUE(rt.world().find("Lamp"));
    // The height 2 is the middle value of the position in Tiny.json, so the scene's content was
    // read and not just its name found.
    EXPECT_FLOAT_EQ(rt.world().find("Lamp")->transform().position().y, 2.0f);
}
