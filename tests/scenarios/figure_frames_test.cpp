// Vorrelle in the flashlight, offscreen at 320×320 (skipped where no GL context can be made):
// each of her clips in its key pose at 2 m and at 6 m, on the model stage. Each frame is kept
// as a PNG in "figure-frames/" to be looked at. Against the empty stage her figure must stand
// out: a missing mesh leaves the stage as it was, a missing texture draws her magenta.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMesh.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kSize = 320;

struct Frame {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    // Pixels differing from another frame by more than `level` in a channel.
    float changedShare(const Frame& o, int level) const {
        size_t n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(rgba[i + c]) - int(o.rgba[i + c])) > level) {
                    ++n;
                    break;
                }
        return float(n) / float(w * h);
    }
    // Pixels where red and blue both far outweigh green: the missing-texture colour.
    float magentaShare() const {
        size_t n = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (rgba[i] > 120 && rgba[i + 2] > 120 && rgba[i + 1] < rgba[i] / 3) ++n;
        return float(n) / float(w * h);
    }
};

struct FigureFrames : ::testing::Test {
    std::unique_ptr<Runtime> rt;
    Renderer* renderer = nullptr;
    fs::path dir = fs::current_path() / "figure-frames";

    void SetUp() override {
        RuntimeOptions o;
        o.render = true;
        o.width = kSize;
        o.height = kSize;
        o.seeded = true;
        rt = std::make_unique<Runtime>(o);
        renderer = rt->world().module<Renderer>();
        if (!renderer || !renderer->ready()) GTEST_SKIP() << "no GL context for offscreen drawing";
        fs::create_directories(dir);
        ASSERT_TRUE(rt->loadScene("ModelStage"));
        // Only the figure: the items stay out of the frames.
        rt->world().findPath("Items")->setActive(false);
    }
    Frame draw(const std::string& name, double seconds) {
        for (int i = 0; i < std::lround(seconds * 30); ++i) {
            rt->step(1.0f / 30);
            renderer->present();
        }
        Frame f;
        f.rgba = renderer->readPixels(f.w, f.h);
        if (!name.empty()) renderer->saveScreenshot((dir / (name + ".png")).string());
        return f;
    }
};

}  // namespace

TEST_F(FigureFrames, EveryClipsKeyPoseAtTwoAndSixMetres) {
    GameObject* subject = rt->world().findPath("Subject");
    GameObject* figure = rt->world().findPath("Subject/Figure");
    ASSERT_TRUE(subject && figure);
    auto* skinned = figure->getComponent<SkinnedMesh>();
    ASSERT_TRUE(skinned);
    figure->setActive(false);
    const Frame empty = draw("", 0.2);
    figure->setActive(true);

    // Clip, seconds into it for its key pose.
    const std::pair<const char*, double> poses[] = {
        {"idle", 1.5}, {"walk", 0.3}, {"crawl", 0.4}, {"rush", 0.6},
        {"turn", 0.5}, {"reach", 1.4}, {"hang", 1.5}};
    for (const float metres : {2.0f, 6.0f}) {
        subject->transform().setPosition({0, 0, metres});
        for (const auto& [clip, at] : poses) {
            const std::string name = std::string(clip) + "-" + std::to_string(int(metres)) + "m";
            SCOPED_TRACE(name);
            ASSERT_TRUE(skinned->play(clip));
            const Frame f = draw(name, at);
            EXPECT_EQ(skinned->playing(), clip);
            // Her figure covers a good part of the frame near, a small part far; crawling, low
            // on the floor, about half as much.
            const float changed = f.changedShare(empty, 12) * (std::string(clip) == "crawl" ? 2.0f : 1.0f);
            EXPECT_GT(changed, metres < 3 ? 0.05f : 0.007f) << "she is missing";
            EXPECT_LT(f.magentaShare(), 0.002f) << "a texture is missing";
        }
    }
}
