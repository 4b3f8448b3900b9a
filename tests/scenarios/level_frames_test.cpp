// The cellar levels look the same through the fast drawing path (shader variants per light
// count, overlays folded into the last step) as through the plain one (one looping shader,
// every overlay blended on its own): the same moment drawn both ways, at the start (fade from
// black, blood and vignette over the view) and once the level has settled.
#include <gtest/gtest.h>

#include "Devices.h"
#include "engine/ads/AdsService.h"
#include "engine/app/Runtime.h"
#include "engine/core/Assets.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

struct Compared {
    int largest = 0;  // largest difference of one channel
    double mean = 0;  // mean difference per channel
    int folded = 0;   // overlays the fast path folded
};

// Draws the frame just stepped both ways and compares the two pictures.
Compared drawBothWays(Renderer& renderer) {
    const std::vector<Quad2D> quads = DrawList2D::frame().quads();
    int w = 0, h = 0;
    renderer.setShading(Renderer::Shading::Variants);
    renderer.present();
    const auto fast = renderer.readPixels(w, h);
    Compared c;
    c.folded = renderer.stats().foldedOverlays;
    renderer.setShading(Renderer::Shading::Reference);
    renderer.render();
    for (const Quad2D& q : quads) DrawList2D::frame().add(q);
    renderer.present();
    const auto plain = renderer.readPixels(w, h);
    renderer.setShading(Renderer::Shading::Variants);
    double sum = 0;
    for (size_t i = 0; i < fast.size(); ++i) {
        const int d = std::abs(int(fast[i]) - int(plain[i]));
        c.largest = std::max(c.largest, d);
        sum += d;
    }
    c.mean = fast.empty() ? 255 : sum / double(fast.size());
    return c;
}

}  // namespace

TEST(LevelFrames, LookTheSameThroughTheFastPath) {
    Ads::install(std::make_unique<ScriptedAds>());
    for (const char* level : {"Level1", "Level2", "Level3"}) {
        RuntimeOptions o;
        o.render = true;
        o.width = 480;
        o.height = 270;
        o.seeded = true;
        o.seed = 3;
        Runtime rt(o);
        auto* renderer = rt.world().module<Renderer>();
        NEED_GPU(renderer && renderer->ready(), "no GL context for offscreen drawing");
        SCOPED_TRACE(level);
        ASSERT_TRUE(Assets::exists(std::string("scenes/") + level + ".json")) << "no such level";
        ASSERT_TRUE(rt.loadScene(level));
        int foldedSomewhere = 0;
        for (const double at : {0.5, 5.0}) {
            SCOPED_TRACE(at);
            // Stepped undrawn up to the moment, which alone is drawn.
            renderer->setDrawing(false);
            while (Time::unscaledTime() < at) rt.step();
            renderer->setDrawing(true);
            rt.step();
            const Compared c = drawBothWays(*renderer);
            EXPECT_LE(c.largest, 4);
            EXPECT_LT(c.mean, 0.1);
            foldedSomewhere += c.folded;
        }
        EXPECT_GT(foldedSomewhere, 0) << "the level's overlays were not folded";
    }
}
