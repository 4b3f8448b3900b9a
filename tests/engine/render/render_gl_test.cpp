// Drawn frames, on an offscreen GL context (skipped where none can be made).
#include <gtest/gtest.h>

#include "Devices.h"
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
        NEED_GPU(renderer && renderer->ready(), "no GL context for offscreen drawing");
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
    // The light is a child of the camera object, so it shines from the eye along the view and its
    // cone is centred on the screen.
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
        // The order matters: the step runs the frame, present() finishes it with the UI layer, and
        // only then are pixels read. readPixels also sets w and h, which stay 0 until the first
        // draw.
        rt->step();
        renderer->present();
        pixels = renderer->readPixels(w, h);
    }
    Vec4 at(int x, int y) const {
        // Four bytes per pixel, row after row: in a 160 wide frame, pixel (10, 20) starts at byte
        // (20 * 160 + 10) * 4 = 12840. There is no bounds check.
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return Vec4(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
    }
    // Pixels (channels) that differ noticeably from an earlier frame.
    int changedSince(const std::vector<std::uint8_t>& earlier) const {
        // Counts bytes, so one pixel can add up to 4. Differences of 3 or less are ignored as
        // rounding. Both frames must have the same size, as earlier is indexed by the length of
        // pixels.
        int n = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            n += std::abs(int(pixels[i]) - int(earlier[i])) > 3;
        return n;
    }
    float brightness(int x, int y) const {
        const Vec4 p = at(x, y);
        return (p.r + p.g + p.b) / 3.0f;
    }

    // Owns the world that renderer and eye point into; neither may be used after it is reset.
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
    // The cone's radius on screen is 60 * tan 15 / tan 30, about 28 pixels. So x = 104, 24 from
    // the centre, lies in the fading rim, and x = 150 lies well outside.
    const float outside = brightness(150, 60);
    EXPECT_GT(centre, 120);
    EXPECT_LT(outside, 2);
    EXPECT_GT(edge, outside + 5);
    EXPECT_LT(edge, centre - 20);
    // Going outwards the light may only fall; the 1 allows for rounding to whole bytes.
    for (int x = 80; x < 150; x += 5) EXPECT_LE(brightness(x + 5, 60), brightness(x, 60) + 1) << x;
}

TEST_F(Frame, AmbientAloneSetsTheBrightness) {
    // At this depth the view is about 9 wide and 7 high, so the 30 x 30 wall fills it and the
    // samples below never hit background.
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
        // The brightest and darkest samples must both match, which also shows the light is even:
        // ambient 0.5 gives 127.5 across the wall.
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
    // Taking 0.5 off z gives the centre of the face towards the camera, since both boxes are 1
    // deep.
    const Vec3 n =
        Camera::main()->worldToScreenPoint(nearBox.transform().position() - Vec3(0, 0, 0.5f));
    const Vec3 f =
        Camera::main()->worldToScreenPoint(farBox.transform().position() - Vec3(0, 0, 0.5f));
    const float nearLit = brightness(static_cast<int>(n.x), static_cast<int>(n.y));
    const float farLit = brightness(static_cast<int>(f.x), static_cast<int>(f.y));
    // The near face centre is at (-1, 0, 2.5), 2.69 from the eye, which gives 255 * exp(-0.269²),
    // about 237. The far one at (4, 0, 11.5) is 12.2 away and comes to about 58, far below the
    // limit on the next line.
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
    EXPECT_EQ(tex->heldBytes(), 64u * 4);  // made in code: the only copy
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
    // Makes 200 boxes in two alternating colours at several heights. x + z can be negative, and so
    // is its remainder: -10 % 3 is -1, which gives y = -1.7. An odd negative sum has remainder -1,
    // which still counts as true in the colour choice.
    for (int x = -10; x < 10; ++x)
        for (int z = 0; z < 10; ++z)
            boxes.push_back(&box({x * 1.5f, -1.5f + 0.2f * ((x + z) % 3), 4 + z * 1.5f}, {1, 1, 1},
                                 (x + z) % 2 ? Color(1, 0.8f, 0.6f, 1) : Color(0.6f, 0.7f, 1, 1)));
    draw();
    const auto first = pixels;
    EXPECT_GE(renderer->stats().dynamicDraws, 100);  // the ones in view
    // One frame more than the settle count, so that the last frame drawn already uses the merged
    // batches.
    for (int i = 0; i < Renderer::kSettleFrames + 1; ++i) draw();
    EXPECT_EQ(renderer->stats().dynamicDraws, 0);
    EXPECT_LE(renderer->stats().drawCalls, 16);  // each batch twice: depth, then lit
    const int merged = renderer->stats().batchedRenderers;
    EXPECT_GE(merged, 100);
    EXPECT_LT(changedSince(first), 20);

    // A box that moves leaves its batch and is drawn where it now is.
    MeshRenderer* moved = boxes[105];
    // Index 105 is x = 0, z = 5 in the loops above (10 * 10 + 5), a box straight ahead at depth
    // 11.5, so its move is sure to show on screen.
    moved->transform().translate({0, 1.5f, 0}, Space::World);
    draw();
    EXPECT_EQ(renderer->stats().dynamicDraws, 1);
    EXPECT_EQ(renderer->stats().batchedRenderers, merged - 1);
    EXPECT_GT(changedSince(first), 100);
    // Switched off, a renderer is not drawn at all, wherever it goes.
    moved->setEnabled(false);
    // Moving back while disabled returns the box to its starting place, so once it is enabled
    // again the picture must match the first frame. Until then its gap accounts for the changed
    // pixels.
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
    // Half-transparent red over full blue gives 0.5 * 255, about 128, in both channels. Pixel (5,
    // 5) lies outside the pane and shows the blue wall alone, with no red.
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
        // The second size is narrower and taller than the first, so the drawing surface and the
        // read-back must follow a change of screen size between frames.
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
        // The clip ends at x = 30, the middle of the span from 10 to 50: pixel 20 is drawn and
        // pixel 40 is not.
        clipped.clip = {0, 0, 30, 1000};  // only its left half shows
        DrawList2D::frame().add(clipped);
        draw();
        ASSERT_EQ(w, size.first);
        ASSERT_EQ(h, size.second);
        // Drawing must empty the shared list, or the quads of the first size would be drawn again
        // at the second.
        EXPECT_TRUE(DrawList2D::frame().quads().empty());
        EXPECT_EQ(at(10, 20), Vec4(255, 0, 0, 255));
        // The minimum is inside the rectangle and the maximum outside: x = 49 is the last red
        // column and x = 50 is already black.
        EXPECT_EQ(at(49, 39), Vec4(255, 0, 0, 255));
        for (const auto& [x, y] :
             {std::pair{9, 25}, std::pair{50, 25}, std::pair{20, 19}, std::pair{20, 40}})
            EXPECT_EQ(at(x, y), Vec4(0, 0, 0, 255)) << x << "," << y;
        EXPECT_NEAR(at(20, 70).g, 128, 2);  // half see-through over black
        EXPECT_EQ(at(40, 70).g, 0);
    }
}

// Largest difference of any channel between two frames of the same size.
int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        most = std::max(most, std::abs(int(a[i]) - int(b[i])));
    return a.size() == b.size() ? most : 256;
}

// Surfaces shaded by the variant for the lights reaching them look as the looping shader
// draws them, whatever the number of lights: a row of pillars under lamps of several ranges,
// so that each pillar is reached by a different set.
TEST_F(Frame, LightVariantsLookLikeTheLoopingShader) {
    RenderSettings::setAmbientColor({0.05f, 0.05f, 0.05f, 1});
    box({0, 0, 9}, {40, 30, 0.2f}, {0.8f, 0.7f, 0.6f, 1});
    for (int i = 0; i < 12; ++i) box({-11.0f + 2.0f * i, -1, 7}, {0.8f, 4, 0.8f});
    const struct {
        int points, spots;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {5, 0}, {8, 1}, {4, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " point, " << c.spots << " spot lights");
        std::vector<GameObject*> made;
        for (int i = 0; i < c.points; ++i) {
            auto& o = rt->world().createObject("Lamp");
            o.transform().setPosition({-10.0f + 2.7f * i, 1.0f, 6.0f});
            auto& l = o.addComponent<Light>();
            l.range = 2.0f + 1.5f * (i % 3);
            l.color = Color(1, 0.5f + 0.06f * i, 0.3f, 1);
            made.push_back(&o);
        }
        for (int i = 0; i < c.spots; ++i) {
            Light& l = flashlight();
            l.transform().setLocalEulerAngles({0, i ? 12.0f : -8.0f, 0});
            made.push_back(&l.gameObject());
        }
        renderer->setShading(Renderer::Shading::Variants);
        draw();
        draw();
        const auto variants = pixels;
        const int switches = renderer->stats().programSwitches;
        renderer->setShading(Renderer::Shading::Reference);
        draw();
        EXPECT_LE(largestDifference(variants, pixels), 1);
        if (c.points > 1 && c.spots < 2) {
            EXPECT_GT(switches, 1);  // the lights differ from draw to draw
        }
        for (GameObject* o : made) rt->world().destroy(*o);
        rt->step();
    }
    renderer->setShading(Renderer::Shading::Variants);
}

// Variants are warmed one per frame inside the 3D pass, into its own target (here the one the
// overlay sends it through): the frame is the one drawn once all are warm. Flat shading, never
// warmed, is built when first asked for, after the shader compiler has been let go.
TEST_F(Frame, WarmingVariantsWhileDrawingLeavesThePictureAlone) {
    RenderSettings::setAmbientColor({0.2f, 0.2f, 0.2f, 1});
    box({0, 0, 6}, {8, 8, 0.2f}, {0.9f, 0.8f, 0.7f, 1});
    box({-1, 0, 4}, {1, 1, 1}, {0.3f, 0.6f, 0.9f, 1});
    flashlight();
    auto frame = [&] {
        rt->step();
        Quad2D dim;
        dim.max = {160, 120};
        dim.color = {0, 0, 0, 0.25f};
        DrawList2D::frame().add(dim);
        renderer->present();
        renderer->frameSubmitted();
        pixels = renderer->readPixels(w, h);
    };
    frame();
    frame();
    const int left = renderer->variantsToWarm();
    frame();
    ASSERT_LT(renderer->variantsToWarm(), left);
    ASSERT_GT(renderer->variantsToWarm(), 0);
    const auto warming = pixels;
    renderer->warmAll();
    EXPECT_EQ(renderer->variantsToWarm(), 0);
    frame();
    EXPECT_EQ(largestDifference(warming, pixels), 0);
    EXPECT_GT(brightness(80, 60), 20);

    renderer->setShading(Renderer::Shading::Flat);
    frame();
    // The wall's own colour under the quarter-dark quad.
    const Vec4 wall = at(140, 100);
    EXPECT_NEAR(wall.r, 0.9f * 0.75f * 255, 2);
    EXPECT_NEAR(wall.g, 0.8f * 0.75f * 255, 2);
    EXPECT_NEAR(wall.b, 0.7f * 0.75f * 255, 2);
    renderer->setShading(Renderer::Shading::Variants);
}

// Full-screen overlays are folded into the last step, and a quad drawn before them (the
// joystick under the vignette) takes their effect in its own shader: the frame is the one that
// blending each overlay in turn gives. At a render scale below 1 the 3D view is drawn smaller
// and stretched, while quads stay sharp.
TEST_F(Frame, FoldedOverlaysAndRenderScaleKeepThePicture) {
    RenderSettings::setAmbientColor({0.5f, 0.4f, 0.3f, 1});
    box({0, 0, 6}, {8, 8, 0.2f}, {1, 1, 1, 1});
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float d = glm::length(Vec2(x - 15.5f, y - 15.5f)) / 22.0f;
            px.insert(px.end(), {0, 0, 0, std::uint8_t(std::min(1.0f, d) * 255)});
        }
    const auto vignette = Texture::fromPixels(32, 32, px);
    auto frameWith = [&] {
        Quad2D stick;
        stick.min = {10, 10};
        stick.max = {60, 60};
        stick.color = {0.9f, 0.9f, 1, 0.55f};
        Quad2D blood;
        blood.max = {160, 120};
        blood.color = {0.7f, 0, 0, 0.3f};
        Quad2D dark = blood;
        dark.texture = vignette.get();
        dark.color = {1, 1, 1, 0.85f};
        Quad2D digit = stick;
        digit.min = {100, 80};
        digit.max = {140, 110};
        digit.color = {1, 1, 1, 1};
        rt->step();
        for (const Quad2D& q : {stick, blood, dark, digit}) DrawList2D::frame().add(q);
        renderer->present();
        pixels = renderer->readPixels(w, h);
    };
    frameWith();
    frameWith();
    const auto folded = pixels;
    EXPECT_EQ(renderer->stats().foldedOverlays, 2);
    renderer->setShading(Renderer::Shading::Reference);
    frameWith();
    EXPECT_EQ(renderer->stats().foldedOverlays, 0);
    const auto blended = pixels;
    EXPECT_LE(largestDifference(folded, blended), 2);
    EXPECT_GT(at(80, 60).r, at(2, 2).r + 20);  // the vignette darkens the corners

    renderer->setShading(Renderer::Shading::Variants);
    renderer->setRenderScale(0.5f);
    frameWith();
    EXPECT_EQ(renderer->stats().sceneWidth, 80);
    EXPECT_EQ(renderer->stats().sceneHeight, 60);
    double sum = 0;
    for (size_t i = 0; i < pixels.size(); ++i) sum += std::abs(int(pixels[i]) - int(blended[i]));
    EXPECT_LT(sum / double(pixels.size()), 2.0);
    EXPECT_EQ(at(120, 95), Vec4(255, 255, 255, 255));  // the digit's quad, at full size
    renderer->setRenderScale(1);
}

// Frames stepped with drawing off leave the renderer as drawn ones would: the frame drawn
// after them is the same picture, with its still boxes merged, the overlay folded and the
// variants warmed as far, whether or not anyone presented the undrawn frames.
TEST_F(Frame, UndrawnFramesLeadToTheSameFrame) {
    struct Drawn {
        std::vector<std::uint8_t> pixels;
        Renderer::Stats stats;
        int toWarm = 0;
    };
    // A fresh runtime and scene; `undrawn` of its eight frames are not drawn.
    auto run = [&](int undrawn, bool presented) {
        rt.reset();
        SetUp();
        RenderSettings::setAmbientColor({0.3f, 0.3f, 0.3f, 1});
        for (int i = 0; i < 6; ++i)
            box({-3.0f + i, -1, 6}, {0.8f, 0.8f, 0.8f}, {0.9f, 0.5f, 0.2f, 1});
        box({0, 0, 7}, {8, 8, 0.2f});
        flashlight();
        Quad2D dim;
        dim.max = {160, 120};
        dim.color = {0, 0, 0, 0.3f};
        for (int i = 0; i < 8; ++i) {
            const bool drawn = i >= undrawn;
            renderer->setDrawing(drawn);
            rt->step();
            DrawList2D::frame().add(dim);
            if (!drawn) {
                EXPECT_EQ(renderer->stats().drawCalls, 0) << "an undrawn frame drew";
            }
            if (drawn || presented) renderer->present();
        }
        renderer->setDrawing(true);
        return Drawn{renderer->readPixels(w, h), renderer->stats(), renderer->variantsToWarm()};
    };
    const Drawn all = run(0, true);
    ASSERT_GT(all.stats.batches, 0);
    ASSERT_EQ(all.stats.foldedOverlays, 1);
    for (const bool presented : {false, true}) {
        SCOPED_TRACE(presented ? "undrawn frames presented" : "undrawn frames not presented");
        const Drawn last = run(7, presented);
        EXPECT_EQ(largestDifference(all.pixels, last.pixels), 0);
        EXPECT_EQ(last.stats.batches, all.stats.batches);
        EXPECT_EQ(last.stats.dynamicDraws, all.stats.dynamicDraws);
        EXPECT_EQ(last.stats.foldedOverlays, all.stats.foldedOverlays);
        EXPECT_EQ(last.toWarm, all.toWarm);
    }
}

}  // namespace
