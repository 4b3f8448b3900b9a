/*
 * Checks where UI rectangles land, both as numbers read from RectTransform and as quads in the
 * frame's draw list. The fixture builds elements under a canvas from anchors, pivot, size and
 * position. The tests then change the screen size, fields, scales or canvases and compare the
 * result with rectangles worked out by hand. Plain layout values are read straight after a change,
 * while checks that follow a scale change or a removal run a frame first. The last test changes
 * things from inside a frame and compares what that frame draws.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {
struct Layout : ::testing::Test {
    Runtime rt;
    // Members are initialised in the order they are declared, so the runtime must stay above the
    // object and canvas made from its world.
    GameObject& canvasObject = rt.world().createObject("Canvas");
    Canvas& canvas = canvasObject.addComponent<Canvas>();

    // Each element gets an Image so that it also puts a quad in the draw list. Callers keep the
    // returned reference while they create more elements, so the tests rely on components staying
    // at their address.
    RectTransform& element(GameObject& parent, const char* name, Vec2 aMin, Vec2 aMax, Vec2 pivot,
                           Vec2 size, Vec2 pos) {
        GameObject& o = rt.world().createObject(name, &parent);
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = aMin;
        r.anchorMax = aMax;
        r.pivot = pivot;
        r.sizeDelta = size;
        r.anchoredPosition = pos;
        o.addComponent<Image>();
        return r;
    }
};

// The tolerance leaves room for scales written to six decimals; the trace names the rectangle that
// failed.
void expectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}
}  // namespace

TEST_F(Layout, AnchorsPivotsAndScaleOnThreeScreenShapes) {
    canvas.referenceResolution = {1920, 1080};
    canvas.matchWidthOrHeight = 0.5f;
    auto& corner = element(canvasObject, "Corner", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {10, 20});
    // Pivot and anchors are both the upper-right corner, so the left edge is 40 + 300 = 340 units
    // in from the right and the bottom 30 + 80 = 110 down from the top.
    auto& topRight =
        element(canvasObject, "TopRight", {1, 1}, {1, 1}, {1, 1}, {300, 80}, {-40, -30});
    // With anchors spread over the whole parent, the size is added to the parent's: 100 units
    // narrower and 50 lower, split evenly by the centred pivot into insets of 50 and 25.
    auto& inset = element(canvasObject, "Inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -50}, {0, 0});
    auto& child = element(inset.gameObject(), "Child", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0},
                          {60, 40}, {0, 10});

    // For 1080 x 2340 the ratios are 0.5625 and 2.1667; their product is 1.21875, whose root is
    // 1.10397.
    struct Case {
        int w, h;
        float scale;  // sqrt(w / 1920 × h / 1080) at a match of one half
    } cases[] = {{1920, 1080, 1.0f}, {1080, 2340, 1.103970f}, {1024, 768, 0.615840f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::setSize(c.w, c.h);  // read back at once: no frame needed
        const float s = c.scale, W = static_cast<float>(c.w), H = static_cast<float>(c.h);
        EXPECT_NEAR(canvas.scaleFor({W, H}), s, 1e-4f);
        expectRect(corner.screenRect(), 10 * s, 20 * s, 200 * s, 100 * s, "corner");
        expectRect(topRight.screenRect(), W - 340 * s, H - 110 * s, 300 * s, 80 * s, "top right");
        expectRect(inset.screenRect(), 50 * s, 25 * s, W - 100 * s, H - 50 * s,
                   "stretched with insets");
        expectRect(child.screenRect(), W / 2 - 30 * s, H / 2 + 10 * s, 60 * s, 40 * s,
                   "child of the stretched one");
        // In canvas units: own rect from the pivot, rect() from the parent's pivot.
        expectRect(topRight.localRect(), -300, -80, 300, 80, "local rect");
        expectRect(child.rect(), -30, 10, 60, 40, "rect in parent space");
        expectRect(topRight.rect(), W / s / 2 - 340, H / s / 2 - 110, 300, 80,
                   "rect from the canvas centre");
    }
}

TEST_F(Layout, SettersTakeEffectAtOnceAndTransformScaleScalesAboutThePivot) {
    Screen::setSize(1920, 1080);
    auto& box = element(canvasObject, "Box", {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {200, 200});
    // The pivot is the centre, so the left edge is 200 - 0.5 × 100 = 150.
    EXPECT_EQ(box.screenRect(), Rect(150, 150, 100, 100));
    box.setAnchoredPosition({400, 300});
    box.setSizeDelta({50, 20});
    EXPECT_EQ(box.screenRect(), Rect(375, 290, 50, 20));
    // Scaling the object keeps its pivot in place; its children scale with it.
    box.gameObject().transform().setLocalScale({2, 2, 1});
    auto& inner = element(box.gameObject(), "Inner", {1, 1}, {1, 1}, {0, 0}, {10, 10}, {0, 0});
    rt.step();
    // The pivot stays at (400, 300) while the size doubles to 100 x 40, so the corner is (400 -
    // 50, 300 - 20). Inner hangs on the upper-right corner, (350 + 100, 280 + 40), and its 10
    // units become 20.
    EXPECT_EQ(box.screenRect(), Rect(350, 280, 100, 40));
    EXPECT_EQ(inner.screenRect(), Rect(450, 320, 20, 20));
}

TEST_F(Layout, ScreenToLocalMeasuresFromThePivotInCanvasUnits) {
    Screen::setSize(960, 540);  // canvas scale 0.5
    auto& box = element(canvasObject, "Box", {0, 0}, {0, 0}, {0, 0}, {200, 100}, {100, 100});
    Vec2 local;
    // The pivot lies at 100 × 0.5 = 50 pixels on both axes. The point is 25 and 10 pixels past it,
    // which is 50 and 20 canvas units; the object scale of (2, 4) below divides these to 25 and 5.
    ASSERT_TRUE(box.screenToLocal({50 + 25, 50 + 10}, local));
    EXPECT_NEAR(local.x, 50, 1e-4f);
    EXPECT_NEAR(local.y, 20, 1e-4f);
    box.gameObject().transform().setLocalScale({2, 4, 1});
    rt.step();
    ASSERT_TRUE(box.screenToLocal({50 + 25, 50 + 10}, local));
    EXPECT_NEAR(local.x, 25, 1e-4f);
    EXPECT_NEAR(local.y, 5, 1e-4f);

    // Cannot convert: scaled to nothing, not under a canvas, its canvas removed.
    box.gameObject().transform().setLocalScale({0, 1, 1});
    rt.step();
    EXPECT_FALSE(box.screenToLocal({10, 10}, local));
    GameObject& loose = rt.world().createObject("Loose");
    EXPECT_FALSE(loose.addComponent<RectTransform>().screenToLocal({10, 10}, local));
    // Conversion has to work again first, so that the last failure can only come from the canvas
    // being removed.
    box.gameObject().transform().setLocalScale({1, 1, 1});
    rt.step();
    ASSERT_TRUE(box.screenToLocal({10, 10}, local));
    rt.world().destroy(canvas);
    rt.step();
    EXPECT_FALSE(box.screenToLocal({10, 10}, local));
}

namespace {
// Runs a change from inside a frame, after the UI's first pass of it, as game code does.
class Meddler : public Component {
  public:
    std::function<void()> change;
    // Runs the change once and clears it, so the following frame has nothing new to lay out.
    void update() override {
        if (change) change();
        change = nullptr;
    }
};
}  // namespace

// A pass reuses what it laid out before only while nothing it read has changed: each change,
// made in the middle of a frame, shows in that frame's draw list.
TEST_F(Layout, EveryKindOfChangeMidFrameIsDrawnInThatFrame) {
    Screen::setSize(1920, 1080);
    auto& a = element(canvasObject, "A", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
    auto& a1 = element(a.gameObject(), "A1", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {5, 5});
    GameObject& coverObject = rt.world().createObject("Cover");
    Canvas& cover = coverObject.addComponent<Canvas>();
    cover.sortOrder = 1;
    auto& b = element(coverObject, "B", {0, 0}, {0, 0}, {0, 0}, {50, 50}, {500, 0});
    // Nested is a child of A but sorts by its own canvas at 2, so it is drawn after B, whose
    // canvas sorts at 1.
    auto& nested = element(a.gameObject(), "Nested", {0, 0}, {0, 0}, {0, 0}, {20, 20}, {50, 50});
    Canvas& own = nested.gameObject().addComponent<Canvas>();
    own.overrideSorting = true;
    own.sortOrder = 2;
    Meddler& m = rt.world().createObject("Meddler").addComponent<Meddler>();

    // Each quad by its lower-left corner, in drawing order.
    auto drawn = [&] {
        std::vector<Vec2> out;
        for (const Quad2D& q : DrawList2D::frame().quads()) out.push_back(q.min);
        return out;
    };
    using V = std::vector<Vec2>;
    rt.step();
    ASSERT_EQ(drawn(), (V{{0, 0}, {5, 5}, {500, 0}, {50, 50}}));
    // The cases build on each other: each starts from the state the one before left, so their
    // order matters. Once the cover canvas sorts at -1, for example, B's (500, 0) comes first
    // until that canvas is switched off.
    struct Case {
        const char* what;
        std::function<void()> change;
        V expected;
    } cases[] = {
        {"a field written directly", [&] { a.anchoredPosition = {100, 0}; },
         {{100, 0}, {105, 5}, {500, 0}, {150, 50}}},
        {"a child hidden", [&] { a1.gameObject().setActive(false); },
         {{100, 0}, {500, 0}, {150, 50}}},
        {"the child shown again", [&] { a1.gameObject().setActive(true); },
         {{100, 0}, {105, 5}, {500, 0}, {150, 50}}},
        {"a canvas raised", [&] { cover.sortOrder = -1; },
         {{500, 0}, {100, 0}, {105, 5}, {150, 50}}},
        {"a scale", [&] { b.gameObject().transform().setLocalScale({2, 2, 1}); },
         {{500, 0}, {100, 0}, {105, 5}, {150, 50}}},
        {"an inner canvas back in its parent", [&] { own.overrideSorting = false; },
         {{500, 0}, {100, 0}, {105, 5}, {150, 50}}},
        {"its parent moved", [&] { a.anchoredPosition = {0, 0}; },
         {{500, 0}, {0, 0}, {5, 5}, {50, 50}}},
        {"sorting by itself again", [&] { own.overrideSorting = true; },
         {{500, 0}, {0, 0}, {5, 5}, {50, 50}}},
        {"a canvas switched off", [&] { cover.setEnabled(false); }, {{0, 0}, {5, 5}, {50, 50}}},
        {"an element added", [&] {
             // Nested sorts by itself again by now, so the new element comes before it, although
             // it was added later.
             element(canvasObject, "C", {0, 0}, {0, 0}, {0, 0}, {1, 1}, {7, 7});
         },
         {{0, 0}, {5, 5}, {7, 7}, {50, 50}}},
        {"an element destroyed", [&] { rt.world().destroy(a1.gameObject()); },
         {{0, 0}, {7, 7}, {50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m.change = c.change;
        rt.step();
        EXPECT_EQ(drawn(), c.expected);
        rt.step();  // and the frame after, laid out from what it kept
        EXPECT_EQ(drawn(), c.expected);
    }
    // Scaling B about its lower-left pivot leaves the corner in place, so the lists above cannot
    // show it; the doubled size is checked here.
    EXPECT_EQ(b.screenRect(), Rect(500, 0, 100, 100));
}
