// Images with a nine-slice border: the corners keep their size, the rest stretches.
#include "engine/ui/Image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Devices.h"
#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// 32 × 32, every pixel its own opaque colour, with an 8-pixel border (6 at the top).
std::shared_ptr<Texture> framed() {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            px.insert(px.end(), {std::uint8_t(x * 8), std::uint8_t(y * 8),
                                 std::uint8_t((x + y) % 2 ? 255 : 0), 255});
    auto t = Texture::fromPixels(32, 32, std::move(px), "framed");
    t->setBorder({8, 8, 8, 6});
    return t;
}

struct Sliced {
    explicit Sliced(RuntimeOptions o = {}) : rt(o) {
        canvas.referenceResolution = {Screen::width() * 1.0f, Screen::height() * 1.0f};
    }
    Runtime rt;
    GameObject& canvasObject = rt.world().createObject("Canvas");
    Canvas& canvas = canvasObject.addComponent<Canvas>();
    Image& image(Rect r, std::shared_ptr<Texture> sprite) {
        GameObject& o = rt.world().createObject("Frame", &canvasObject);
        auto& t = o.addComponent<RectTransform>();
        t.anchorMin = t.anchorMax = t.pivot = Vec2(0);
        t.anchoredPosition = {r.x, r.y};
        t.sizeDelta = {r.width, r.height};
        auto& i = o.addComponent<Image>();
        i.sprite = std::move(sprite);
        return i;
    }
};

}  // namespace

TEST(NineSlice, CornersKeepTheirSizeAndTheMiddleStretches) {
    Sliced s;  // 1280 × 720 at scale 1
    Image& frame = s.image(Rect(100, 50, 300, 200), framed());
    s.rt.step();
    auto quads = DrawList2D::frame().quads();
    ASSERT_EQ(quads.size(), 9u);
    // Lower-left corner: 8 × 8 pixels of the first 8 × 8 sprite pixels; upper-right: 8 × 6.
    EXPECT_EQ(quads[0].min, Vec2(100, 50));
    EXPECT_EQ(quads[0].max, Vec2(108, 58));
    EXPECT_EQ(quads[0].uvMax, Vec2(0.25f, 0.25f));
    EXPECT_EQ(quads[8].min, Vec2(392, 244));
    EXPECT_EQ(quads[8].max, Vec2(400, 250));
    EXPECT_EQ(quads[8].uvMin, Vec2(0.75f, 1 - 6 / 32.0f));
    // The middle takes everything between.
    EXPECT_EQ(quads[4].min, Vec2(108, 58));
    EXPECT_EQ(quads[4].max, Vec2(392, 244));

    // Twice the canvas scale: corners twice as large, still whole pixels.
    Screen::setSize(2560, 1440);
    s.rt.step();
    quads = DrawList2D::frame().quads();
    ASSERT_EQ(quads.size(), 9u);
    EXPECT_EQ(quads[0].max - quads[0].min, Vec2(16, 16));
    EXPECT_EQ(quads[8].max - quads[8].min, Vec2(16, 12));
    Screen::setSize(1280, 720);

    // Narrower than both borders: the corners shrink alike and nothing is left between.
    frame.rectTransform()->sizeDelta = {10, 200};
    s.rt.step();
    quads = DrawList2D::frame().quads();
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_EQ(quads[0].max.x - quads[0].min.x, 5);
    EXPECT_EQ(quads[1].max.x - quads[1].min.x, 5);

    // Filled, aspect-kept or unsliced images, and sprites without a border, are one quad.
    frame.rectTransform()->sizeDelta = {300, 200};
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        frame.filled = variant == 0;
        frame.preserveAspect = variant == 1;
        frame.sliced = variant != 2;
        if (variant == 3) frame.sprite = Texture::fromPixels(2, 2, std::vector<std::uint8_t>(16, 255));
        s.rt.step();
        EXPECT_EQ(DrawList2D::frame().quads().size(), 1u);
    }
}

// Drawn: each corner pixel is the sprite's pixel, neither stretched nor blurred.
TEST(NineSlice, DrawnCornersAreTheSpritesPixels) {
    RuntimeOptions o;
    o.render = true;
    o.width = 160;
    o.height = 120;
    Sliced s(o);
    auto* renderer = s.rt.world().module<Renderer>();
    NEED_GPU(renderer && renderer->ready(), "no GL context for offscreen drawing");
    auto sprite = framed();
    s.image(Rect(10, 20, 130, 90), sprite);
    s.rt.step();
    renderer->present();
    int w = 0, h = 0;
    const auto px = renderer->readPixels(w, h);
    ASSERT_EQ(w, 160);
    auto screen = [&](int x, int y, int c) { return int(px[(std::size_t(y) * 160 + x) * 4 + c]); };
    auto texel = [&](int x, int y, int c) {
        return int(sprite->pixels()[(std::size_t(y) * 32 + x) * 4 + c]);
    };
    int wrong = 0;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 3; ++c) {
                wrong += std::abs(screen(10 + x, 20 + y, c) - texel(x, y, c)) > 2;         // lower left
                wrong += std::abs(screen(132 + x, 20 + y, c) - texel(24 + x, y, c)) > 2;   // lower right
                wrong += std::abs(screen(10 + x, 104 + y, c) - texel(x, 26 + y, c)) > 2;   // upper left
                wrong += std::abs(screen(132 + x, 104 + y, c) - texel(24 + x, 26 + y, c)) > 2;
            }
    EXPECT_EQ(wrong, 0);
}

// The border comes from a file beside the image; a bad one draws the image whole and says why.
TEST(NineSlice, BorderFilesAreReadBesideTheImage) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("vorrelle-slice-" + std::to_string(::getpid()));
    fs::create_directories(root / "textures");
    Texture::clearCache();
    Runtime rt;  // sets the game's asset roots
    const struct {
        const char* name;
        const char* json;
        Vec4 border;
        const char* warning;
    } cases[] = {
        {"good", R"({"border": [2, 3, 1, 0]})", {2, 3, 1, 0}, nullptr},
        {"huge", R"({"border": [100, 2, 100, 0]})", {1, 2, 1, 0}, "does not fit the 4x4 image"},
        {"text", "not json", {0, 0, 0, 0}, "is not valid JSON"},
        {"short", R"({"border": [1, 2]})", {0, 0, 0, 0}, "four pixel counts"},
        {"negative", R"({"border": [1, -2, 1, 1]})", {0, 0, 0, 0}, "four pixel counts"},
        {"plain", nullptr, {0, 0, 0, 0}, nullptr},
    };
    // Every case shares one small image (the asset generator's white, copied).
    const auto source = Assets::resolve("textures/white.png");
    ASSERT_FALSE(source.empty());
    for (const auto& c : cases) {
        fs::copy_file(source, root / "textures" / (std::string(c.name) + ".png"),
                      fs::copy_options::overwrite_existing);
        if (c.json) std::ofstream(root / "textures" / (std::string(c.name) + ".png.json")) << c.json;
    }
    const auto roots = Assets::roots();
    Assets::setRoots({root.string()});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        auto t = Texture::load(std::string("textures/") + c.name + ".png");
        ASSERT_TRUE(t);
        EXPECT_EQ(t->width(), 4);
        EXPECT_EQ(t->border(), c.border);
        if (c.warning)
            EXPECT_TRUE(log.containsWarning(c.warning));
        else
            EXPECT_EQ(log.warningCount(), 0);
    }
    Assets::setRoots(roots);
    Texture::clearCache();
    fs::remove_all(root);
}
