// Drawn frames, on an offscreen GL context (skipped where none can be made).
#include <gtest/gtest.h>

#include "engine/app/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

class Frame : public testing::Test {
  protected:
    void SetUp() override {
        RuntimeOptions o;
        o.render = true;
        o.width = 160;
        o.height = 120;
        rt = std::make_unique<Runtime>(o);
        renderer = rt->world().module<Renderer>();
        if (!renderer || !renderer->ready()) GTEST_SKIP() << "no GL context for offscreen drawing";
        RenderSettings::resetToDefaults();
        RenderSettings::setAmbientColor({0, 0, 0, 1});
        eye = &rt->world().createObject("Main Camera");
        eye->setTag("MainCamera");
        eye->addComponent<Camera>().fieldOfView = 60;
    }
    void TearDown() override {
        RenderSettings::resetToDefaults();
        RenderSettings::setBrightness(0);
    }

    MeshRenderer& box(Vec3 position, Vec3 scale, Color color = {1, 1, 1, 1}) {
        auto& o = rt->world().createObject("Box");
        o.transform().setPosition(position);
        o.transform().setLocalScale(scale);
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = Mesh::primitive("box");
        r.color = color;
        return r;
    }
    Light& flashlight() {
        auto& o = rt->world().createObject("Flashlight", eye);
        auto& l = o.addComponent<Light>();
        l.type = LightType::Spot;
        l.spotAngle = 30;
        l.range = 30;
        l.setIntensity(3);
        return l;
    }
    // Draws one frame (with the UI layer) and reads it back.
    void draw() {
        rt->step();
        renderer->present();
        pixels = renderer->readPixels(w, h);
    }
    Vec4 at(int x, int y) const {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return Vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
    }
    // Pixels (channels) that differ noticeably from an earlier frame.
    int changedSince(const std::vector<std::uint8_t>& earlier) const {
        int n = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            n += std::abs(int(pixels[i]) - int(earlier[i])) > 3;
        return n;
    }
    float brightness(int x, int y) const {
        const Vec4 p = at(x, y);
        return (p.r + p.g + p.b) / 3.0f;
    }

    std::unique_ptr<Runtime> rt;
    Renderer* renderer = nullptr;
    GameObject* eye = nullptr;
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
};

TEST_F(Frame, FlashlightLightsItsConeAndFadesAtTheEdge) {
    box({0, 0, 6}, {30, 30, 0.2f});
    flashlight();
    draw();
    ASSERT_EQ(w, 160);
    const float centre = brightness(80, 60);
    // The cone (30 degrees wide) covers about half the height of a 60 degree view.
    const float edge = brightness(80 + 24, 60);
    const float outside = brightness(150, 60);
    EXPECT_GT(centre, 120);
    EXPECT_LT(outside, 2);
    EXPECT_GT(edge, outside + 5);
    EXPECT_LT(edge, centre - 20);
    for (int x = 80; x < 150; x += 5) EXPECT_LE(brightness(x + 5, 60), brightness(x, 60) + 1) << x;
}

TEST_F(Frame, AmbientAloneSetsTheBrightness) {
    box({0, 0, 6}, {30, 30, 0.2f});
    for (const float ambient : {0.0f, 0.5f}) {
        RenderSettings::setAmbientColor({ambient, ambient, ambient, 1});
        draw();
        float most = 0, least = 255;
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 7) {
                most = std::max(most, brightness(x, y));
                least = std::min(least, brightness(x, y));
            }
        EXPECT_NEAR(most, ambient * 255, 2) << ambient;
        EXPECT_NEAR(least, ambient * 255, 2) << ambient;
    }
}

// The player's brightness: a dark wall on the left half, black space on the right.
TEST_F(Frame, BrightnessLiftsTheFrameAndKeepsBlackBlack) {
    box({-5, 0, 6}, {10, 30, 0.2f});
    RenderSettings::setAmbientColor({0.03f, 0.03f, 0.03f, 1});
    float last = -1;
    for (const float level : {-0.5f, 0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(level);
        RenderSettings::setBrightness(level);
        draw();
        double sum = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) sum += brightness(x, y);
        const float mean = float(sum / (w * h));
        EXPECT_GT(mean, last + 1);
        last = mean;
        EXPECT_EQ(brightness(w - 5, h / 2), 0.0f);  // black stays black
        // The drawn wall is what the curve says, which the settings picture relies on.
        EXPECT_NEAR(brightness(5, h / 2), 255 * RenderSettings::applyBrightness(0.03f), 3);
    }
    RenderSettings::setBrightness(0);
}

TEST_F(Frame, FogDarkensWithDistance) {
    RenderSettings::setAmbientColor({1, 1, 1, 1});
    auto& nearBox = box({-1, 0, 3}, {1, 1, 1});
    auto& farBox = box({4, 0, 12}, {3, 3, 1});
    RenderSettings::setExponentialFog(0.1f);
    draw();
    const Vec3 n =
        Camera::main()->worldToScreenPoint(nearBox.transform().position() - Vec3(0, 0, 0.5f));
    const Vec3 f =
        Camera::main()->worldToScreenPoint(farBox.transform().position() - Vec3(0, 0, 0.5f));
    const float nearLit = brightness(static_cast<int>(n.x), static_cast<int>(n.y));
    const float farLit = brightness(static_cast<int>(f.x), static_cast<int>(f.y));
    EXPECT_NEAR(nearLit, 255 * std::exp(-std::pow(0.1f * 2.69f, 2.0f)), 12);
    EXPECT_LT(farLit, nearLit - 60);
}

TEST_F(Frame, TextureOffsetMovesTheTexture) {
    RenderSettings::setAmbientColor({1, 1, 1, 1});
    // Left half red, right half green.
    std::vector<std::uint8_t> px;
    for (int x = 0; x < 64; ++x)
        px.insert(px.end(),
                  {std::uint8_t(x < 32 ? 255 : 0), std::uint8_t(x < 32 ? 0 : 255), 0, 255});
    auto tex = Texture::fromPixels(64, 1, px);
    auto& quad = rt->world().createObject("Quad");
    quad.transform().setPosition({0, 0, 2});
    auto& r = quad.addComponent<MeshRenderer>();
    r.mesh = Mesh::primitive("quad");
    r.mainTexture = tex;
    auto edge = [&] {
        for (int x = 1; x < w; ++x)
            if (at(x - 1, 60).r > at(x - 1, 60).g && at(x, 60).g > at(x, 60).r) return x;
        return -1;
    };
    auto quadWidth = [&] {
        const Vec3 a = Camera::main()->worldToScreenPoint({-0.5f, 0, 2});
        const Vec3 b = Camera::main()->worldToScreenPoint({0.5f, 0, 2});
        return b.x - a.x;
    };
    draw();
    const int before = edge();
    EXPECT_NEAR(before, 80, 2);
    r.material().textureOffset = {0.25f, 0};
    draw();
    EXPECT_NEAR(edge(), before - quadWidth() * 0.25f, 2);
    r.material().textureScale = {2, 1};
    r.material().textureOffset = {0, 0};
    draw();  // tiled twice: red, green, red, green
    EXPECT_NEAR(edge(), 80 - quadWidth() * 0.25f, 2);
}

TEST_F(Frame, StillGeometryIsMergedAndLooksTheSame) {
    RenderSettings::setAmbientColor({0.3f, 0.3f, 0.3f, 1});
    flashlight();
    std::vector<MeshRenderer*> boxes;
    for (int x = -10; x < 10; ++x)
        for (int z = 0; z < 10; ++z)
            boxes.push_back(&box({x * 1.5f, -1.5f + 0.2f * ((x + z) % 3), 4 + z * 1.5f}, {1, 1, 1},
                                 (x + z) % 2 ? Color(1, 0.8f, 0.6f, 1) : Color(0.6f, 0.7f, 1, 1)));
    draw();
    const auto first = pixels;
    EXPECT_GE(renderer->stats().dynamicDraws, 100);  // the ones in view
    for (int i = 0; i < Renderer::kSettleFrames + 1; ++i) draw();
    EXPECT_EQ(renderer->stats().dynamicDraws, 0);
    EXPECT_LE(renderer->stats().drawCalls, 16);  // each batch twice: depth, then lit
    const int merged = renderer->stats().batchedRenderers;
    EXPECT_GE(merged, 100);
    EXPECT_LT(changedSince(first), 20);

    // A box that moves leaves its batch and is drawn where it now is.
    MeshRenderer* moved = boxes[105];
    moved->transform().translate({0, 1.5f, 0}, Space::World);
    draw();
    EXPECT_EQ(renderer->stats().dynamicDraws, 1);
    EXPECT_EQ(renderer->stats().batchedRenderers, merged - 1);
    EXPECT_GT(changedSince(first), 100);
    // Switched off, a renderer is not drawn at all, wherever it goes.
    moved->setEnabled(false);
    moved->transform().translate({0, -1.5f, 0}, Space::World);
    for (int i = 0; i < Renderer::kSettleFrames + 1; ++i) draw();
    EXPECT_EQ(renderer->stats().dynamicDraws, 0);
    EXPECT_EQ(renderer->stats().batchedRenderers, merged - 1);
    EXPECT_GT(changedSince(first), 50);
    moved->setEnabled(true);
    for (int i = 0; i < Renderer::kSettleFrames + 1; ++i) draw();
    EXPECT_EQ(renderer->stats().batchedRenderers, merged);
    EXPECT_LT(changedSince(first), 20);
}

TEST_F(Frame, TransparentSurfacesBlendOverOpaqueOnes) {
    RenderSettings::setAmbientColor({1, 1, 1, 1});
    auto& pane = box({0, 0, 3}, {1, 1, 0.1f}, {1, 0, 0, 0.5f});
    pane.transparent = true;
    box({0, 0, 6}, {30, 30, 0.2f}, {0, 0, 1, 1});  // added after, drawn before
    draw();
    const Vec4 c = at(80, 60);
    EXPECT_NEAR(c.r, 128, 3);
    EXPECT_NEAR(c.b, 128, 3);
    EXPECT_LT(at(5, 5).r, 3);
}

TEST_F(Frame, OverlayQuadsLandWhereTheirRectanglesSay) {
    for (const auto& size : {std::pair{160, 120}, std::pair{96, 200}}) {
        SCOPED_TRACE(size.first);
        Screen::setSize(size.first, size.second);
        Quad2D q;
        q.min = {10, 20};
        q.max = {50, 40};
        q.color = {1, 0, 0, 1};
        DrawList2D::frame().add(q);
        Quad2D clipped = q;
        clipped.min = {10, 60};
        clipped.max = {50, 80};
        clipped.color = {0, 1, 0, 0.5f};
        clipped.clip = {0, 0, 30, 1000};  // only its left half shows
        DrawList2D::frame().add(clipped);
        draw();
        ASSERT_EQ(w, size.first);
        ASSERT_EQ(h, size.second);
        EXPECT_TRUE(DrawList2D::frame().quads().empty());
        EXPECT_EQ(at(10, 20), Vec4(255, 0, 0, 255));
        EXPECT_EQ(at(49, 39), Vec4(255, 0, 0, 255));
        for (const auto& [x, y] :
             {std::pair{9, 25}, std::pair{50, 25}, std::pair{20, 19}, std::pair{20, 40}})
            EXPECT_EQ(at(x, y), Vec4(0, 0, 0, 255)) << x << "," << y;
        EXPECT_NEAR(at(20, 70).g, 128, 2);  // half see-through over black
        EXPECT_EQ(at(40, 70).g, 0);
    }
}

}  // namespace
