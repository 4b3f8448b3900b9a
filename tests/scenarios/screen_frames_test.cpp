// Every menu page, dialog and promotion, and the touch joystick pushed to its rim, drawn offscreen
// in the default landscape window and in a phone held upright (skipped where no GL context can
// be made). Nothing drawn is cut off at the screen's sides, no two labels run into each other,
// and the knob stays inside its ring. The frames are saved under the temporary folder's
// "vorrelle-screen-frames" to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Devices.h"
#include "MenuPages.h"
#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/ads/HouseAds.h"
#include "engine/app/Runtime.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Size {
    int w, h;
    std::string name() const { return std::to_string(w) + "x" + std::to_string(h); }
};
const Size kSizes[] = {{1280, 720}, {720, 1280}};

struct ScreenFrames : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / "vorrelle-screen-frames";
    std::unique_ptr<Runtime> rt;
    Renderer* renderer = nullptr;

    // False (the test skipped) without a GL context.
    bool open(Size size) {
        RuntimeOptions o;
        o.render = true;
        o.width = size.w;
        o.height = size.h;
        o.seeded = true;
        o.seed = 7;
        rt.reset();
        rt = std::make_unique<Runtime>(o);
        renderer = rt->world().module<Renderer>();
        fs::create_directories(dir);
        // Only the frames judged are drawn (see draw()).
        if (renderer) renderer->setDrawing(false);
        return renderer && renderer->ready();
    }
    void run(double seconds) {
        for (int i = 0; i < std::lround(seconds * 60); ++i) rt->step();
    }
    // A level comes in from black; its pages are looked at as they show once it has.
    void skipFade() {
        if (GameObject* fade = rt->world().findPath("LevelHud/Fade")) fade->setActive(false);
    }
    // Steps and draws one more frame and saves it; the quads it drew.
    std::vector<Quad2D> draw(const std::string& name) {
        renderer->setDrawing(true);
        rt->step();
        std::vector<Quad2D> quads = DrawList2D::frame().quads();
        renderer->present();
        renderer->setDrawing(false);
        EXPECT_TRUE(renderer->saveScreenshot((dir / (name + ".png")).string()));
        return quads;
    }
    std::string saved(const std::string& name) const {
        return "frame saved as " + (dir / (name + ".png")).string();
    }
};

// What is drawn lies on the screen; a backdrop wider (or taller) than the screen may run past
// both sides along that axis, as a cropped picture does.
void expectOnScreen(const std::vector<Quad2D>& quads, Size size, const std::string& frame) {
    int cut = 0;
    for (const Quad2D& q : quads) {
        const float w = q.max.x - q.min.x, h = q.max.y - q.min.y;
        const bool spansX = w >= size.w - 1, spansY = h >= size.h - 1;
        const bool inX = q.min.x >= -1 && q.max.x <= size.w + 1;
        const bool inY = q.min.y >= -1 && q.max.y <= size.h + 1;
        if ((inX || spansX) && (inY || spansY)) continue;
        if (++cut <= 5)
            ADD_FAILURE() << "cut off: " << (q.texture ? q.texture->name() : "colour") << " at "
                          << q.min.x << "," << q.min.y << " to " << q.max.x << "," << q.max.y
                          << "\n" << frame;
    }
}

// Dialog frames are drawn in nine parts, and their corners are the sprite's, unstretched: as
// wide as they are high.
void expectFramesSliced(const std::vector<Quad2D>& quads, const std::string& frame) {
    int corners = 0;
    for (const Quad2D& q : quads) {
        if (!q.texture || q.texture->name() != "textures/ui_panel.png") continue;
        EXPECT_NE(q.uvMax - q.uvMin, Vec2(1)) << "a frame stretched whole\n" << frame;
        const bool corner = (q.uvMin.x == 0 || q.uvMax.x == 1) && (q.uvMin.y == 0 || q.uvMax.y == 1);
        if (!corner) continue;
        ++corners;
        EXPECT_NEAR(q.max.x - q.min.x, q.max.y - q.min.y, 1.0f) << "a stretched corner\n" << frame;
    }
    EXPECT_EQ(corners % 4, 0) << frame;
}

// The glyphs of each label shown under a root, shrunk by a pixel of anti-aliasing.
struct Ink {
    std::string path;
    std::vector<Rect> glyphs;
};

void collectInk(GameObject& o, const std::vector<GameObject*>& skip, std::vector<Ink>& out) {
    if (!o.activeSelf() || std::find(skip.begin(), skip.end(), &o) != skip.end()) return;
    if (auto* t = o.getComponent<Text>(); t && t->enabled() && !t->text.empty() && t->color.a > 0) {
        const Rect box = t->rectTransform()->screenRect();
        const Vec2 origin(std::round(box.x), std::round(box.y));
        Ink ink{o.path(), {}};
        for (const PlacedGlyph& g : t->layout().glyphs)
            ink.glyphs.push_back(Rect::fromMinMax(origin + g.min + Vec2(1), origin + g.max - Vec2(1)));
        out.push_back(std::move(ink));
    }
    for (GameObject* c : o.children()) collectInk(*c, skip, out);
}

// No two labels of one layer (a page, or a dialog over it) touch; a dialog covers the page
// beneath, so a page's labels are only compared with each other.
void expectLabelsApart(GameObject& layer, const std::vector<GameObject*>& dialogs,
                       const std::string& frame) {
    std::vector<Ink> ink;
    collectInk(layer, dialogs, ink);
    for (size_t i = 0; i < ink.size(); ++i)
        for (size_t j = i + 1; j < ink.size(); ++j) {
            bool touch = false;
            for (const Rect& a : ink[i].glyphs)
                for (const Rect& b : ink[j].glyphs)
                    touch = touch || (a.x < b.x + b.width && b.x < a.x + a.width &&
                                      a.y < b.y + b.height && b.y < a.y + a.height);
            EXPECT_FALSE(touch) << ink[i].path << " runs into " << ink[j].path << "\n" << frame;
        }
}

// The farthest pixel from the middle of a round sprite that shows (alpha above a tenth), as a
// share of the sprite's width.
float reach(const Texture& t) {
    float far = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (t.pixels()[(std::size_t(y) * std::size_t(t.width()) + std::size_t(x)) * 4 + 3] > 25)
                far = std::max(far, std::hypot(x + 0.5f - t.width() / 2.0f, y + 0.5f - t.height() / 2.0f));
    return far / static_cast<float>(t.width());
}

const Quad2D* drawnWith(const std::vector<Quad2D>& quads, const std::string& texture) {
    for (const Quad2D& q : quads)
        if (q.texture && q.texture->name() == texture) return &q;
    return nullptr;
}

}  // namespace

TEST_F(ScreenFrames, MenuPagesAndDialogsFitLandscapeAndPortrait) {
    for (const Size size : kSizes) {
        for (const testsupport::MenuPage& page : testsupport::menuPages()) {
            NEED_GPU(open(size), "no GL context for offscreen drawing");
            std::string name = size.name() + "-" + testsupport::pageName(page);
            for (char& c : name)
                if (c == '/' || c == ' ') c = '-';
            SCOPED_TRACE(name);
            ASSERT_TRUE(testsupport::showPage(*rt, page));
            skipFade();
            const auto quads = draw(name);
            expectOnScreen(quads, size, saved(name));
            expectFramesSliced(quads, saved(name));
            std::vector<GameObject*> layers;
            for (const char* path : page.shown) layers.push_back(rt->world().findPath(path));
            for (GameObject* layer : layers) {
                ASSERT_TRUE(layer);
                std::vector<GameObject*> dialogs;
                for (GameObject* other : layers)
                    if (other != layer && other->isDescendantOf(*layer)) dialogs.push_back(other);
                expectLabelsApart(*layer, dialogs, saved(name));
            }
        }
    }
}

TEST_F(ScreenFrames, PromotionsFitLandscapeAndPortrait) {
    for (const Size size : kSizes) {
        for (const bool rewarded : {false, true}) {
            NEED_GPU(open(size), "no GL context for offscreen drawing");
            const std::string name = size.name() + (rewarded ? "-rewarded" : "-interstitial");
            SCOPED_TRACE(name);
            HouseAdsSettings s;
            s.preloadSeconds = 0;
            auto& ads = Ads::install(std::make_unique<HouseAds>(s));
            ASSERT_TRUE(rt->loadScene("Menu"));
            ads.initialise("frames");
            if (!rewarded) ads.loadInterstitial();
            rt->step();
            if (rewarded) ads.showRewardedVideo(); else ads.showInterstitial();
            rt->step();
            const auto quads = draw(name);
            expectOnScreen(quads, size, saved(name));
            expectFramesSliced(quads, saved(name));
            GameObject* promotion =
                rt->world().findPath(rewarded ? "HouseAdRewarded" : "HouseAdInterstitial");
            ASSERT_TRUE(promotion);
            expectLabelsApart(*promotion, {}, saved(name));
        }
    }
}

// A finger drags the stick far past its rim, straight and slanting: the knob's disc stays inside
// the ring's outer edge.
TEST_F(ScreenFrames, TheJoystickKnobStaysInItsRing) {
    for (const Size size : kSizes) {
        NEED_GPU(open(size), "no GL context for offscreen drawing");
        ASSERT_TRUE(rt->loadScene("DoorTest"));
        skipFade();
        run(0.2);
        GameObject* stick = rt->world().findPath("Player/PlayerUI/Joystick");
        ASSERT_TRUE(stick);
        const Rect ring = stick->getComponent<RectTransform>()->screenRect();
        const Vec2 centre(ring.x + ring.width / 2, ring.y + ring.height / 2);
        for (const Vec2 way : {Vec2(1, 0), Vec2(0, 1), Vec2(0.7071f, 0.7071f), Vec2(-0.6f, 0.8f)}) {
            const std::string name = size.name() + "-knob-" + std::to_string(int(way.x * 10)) + "_" +
                                     std::to_string(int(way.y * 10));
            SCOPED_TRACE(name);
            Input::Driver::touchDown(1, centre);
            rt->step();
            Input::Driver::touchMove(1, centre + way * ring.width * 2.0f);
            rt->step();
            const auto quads = draw(name);
            Input::Driver::touchUp(1, centre + way * ring.width * 2.0f);
            rt->step();
            const Quad2D* bg = drawnWith(quads, "textures/joystick_bg.png");
            const Quad2D* knob = drawnWith(quads, "textures/joystick_knob.png");
            ASSERT_TRUE(bg && knob) << "the stick is not drawn\n" << saved(name);
            const Vec2 bgMid = (bg->min + bg->max) * 0.5f, knobMid = (knob->min + knob->max) * 0.5f;
            const float ringEdge = reach(*bg->texture) * (bg->max.x - bg->min.x);
            const float knobEdge = reach(*knob->texture) * (knob->max.x - knob->min.x);
            EXPECT_GT(glm::length(knobMid - bgMid), 0.3f * ringEdge) << "the knob did not move\n"
                                                                     << saved(name);
            EXPECT_LE(glm::length(knobMid - bgMid) + knobEdge, ringEdge + 0.5f) << saved(name);
        }
    }
}
