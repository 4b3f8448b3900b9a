// Small files that claim enormous contents, and input that claims enormous numbers of fingers:
// each is held to what it really holds, under a memory cap that the old decoders broke.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "MemoryLimit.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// The child's address space: room for the game's libraries and a normal sound or picture, far
// short of the gigabytes the files claim.
constexpr std::size_t kCap = std::size_t(768) << 20;

struct Bombs : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("vorrelle-bombs-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(dir / "sounds");
        fs::create_directories(dir / "textures");
        const fs::path hostile = fs::path(VORRELLE_TEST_FIXTURES) / "hostile";
        fs::copy_file(hostile / "sound_claims_2e30_frames.flac", dir / "sounds/bomb.flac");
        fs::copy_file(hostile / "image_claims_16384_square.png", dir / "textures/bomb.png");
        Assets::setRoots({dir.string()});
    }
    void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

TEST_F(Bombs, ASoundIsAsLongAsWhatItHoldsNotWhatItsHeaderClaims) {
    // 8 KB of FLAC whose header claims 2^30 frames (2 GiB of samples); it holds one second.
    const std::string answer = testsupport::underMemoryLimit(kCap, [] {
        Log::setEchoToStderr(false);
        const auto clip = AudioClip::load("sounds/bomb.flac");
        if (!clip) return std::string("not loaded");
        const auto& samples = clip->samples();
        return std::to_string(samples.size()) + " " + std::to_string(clip->frames()) + " " +
               std::to_string(clip->sampleRate());
    });
    EXPECT_EQ(answer, "22050 22050 22050") << "samples, frames, rate";
}

TEST_F(Bombs, AnImagesSizeIsCheckedBeforeItIsDecoded) {
    // 600 bytes of PNG whose header says 16384x16384 (1 GiB of pixels).
    const std::string answer = testsupport::underMemoryLimit(kCap, [] {
        Log::setEchoToStderr(false);
        LogCapture log;
        const auto t = Texture::load("textures/bomb.png");
        return std::string(t ? "loaded" : "refused") + "|" +
               (log.lines().empty() ? std::string() : log.lines().back().text);
    });
    EXPECT_EQ(answer, "refused|Texture textures/bomb.png is 16384x16384 pixels; images are at most 4096 on a side");
}

TEST(TouchCap, FingersBeyondTheCapAreIgnoredUntilOneLifts) {
    Runtime rt;
    // Far more fingers than any screen has, all in one frame and then over several.
    for (int f = 0; f < 16000; ++f) Input::Driver::touchDown(f, Vec2(10.0f + f % 500, 10.0f + f % 300));
    rt.step();
    EXPECT_EQ(Input::touches().size(), static_cast<size_t>(Input::kMaxTouches));
    for (int f = 16000; f < 16100; ++f) Input::Driver::touchDown(f, Vec2(5, 5));
    rt.step();
    EXPECT_EQ(Input::touches().size(), static_cast<size_t>(Input::kMaxTouches));
    // The held ones keep working; once one lifts a new finger is taken.
    const int held = Input::touches().front().fingerId;
    Input::Driver::touchMove(held, Vec2(50, 50));
    rt.step();
    EXPECT_EQ(Input::touches().front().position, Vec2(50, 50));
    Input::Driver::touchUp(held, Vec2(50, 50));
    rt.step();
    Input::Driver::touchDown(20000, Vec2(7, 7));
    rt.step();
    ASSERT_EQ(Input::touches().size(), static_cast<size_t>(Input::kMaxTouches));
    EXPECT_EQ(Input::touches().back().fingerId, 20000);
}
