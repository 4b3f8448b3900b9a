#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {
struct Widgets : ::testing::Test {
    Runtime rt;  // 1280 × 720
    GameObject& canvasObject = rt.world().createObject("Canvas");
    Canvas& canvas = canvasObject.addComponent<Canvas>();
    void SetUp() override { canvas.referenceResolution = {1280, 720}; }

    RectTransform& rect(GameObject& parent, const char* name, Vec2 aMin, Vec2 aMax, Vec2 size,
                        Vec2 pos, Vec2 pivot = Vec2(0.5f)) {
        GameObject& o = rt.world().createObject(name, &parent);
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = aMin;
        r.anchorMax = aMax;
        r.sizeDelta = size;
        r.anchoredPosition = pos;
        r.pivot = pivot;
        return r;
    }
    // Presses at the first point, moves to each further one with a step of its own, and lifts at
    // the last without extra movement. Needs at least one point.
    void drag(std::initializer_list<Vec2> points) {
        auto p = points.begin();
        Input::Driver::touchDown(0, *p);
        rt.step();
        for (++p; p != points.end(); ++p) {
            Input::Driver::touchMove(0, *p);
            rt.step();
        }
        Input::Driver::touchUp(0, *(points.end() - 1));
        rt.step();
    }
};
}  // namespace

// A slider 200 wide from x = 100, with a fill area and a handle area stretched over it.
TEST_F(Widgets, SliderFollowsTheFingerAndReportsEachChangeOnce) {
    auto& body = rect(canvasObject, "Slider", {0, 0}, {0, 0}, {200, 20}, {100, 100}, {0, 0});
    body.gameObject().addComponent<Image>();
    auto& fillArea = rect(body.gameObject(), "Fill Area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Has no width of its own: the slider stretches it by moving its right anchor, so value 1
    // covers the whole 200.
    auto& fill = rect(fillArea.gameObject(), "Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0});
    fill.gameObject().addComponent<Image>();
    auto& handleArea = rect(body.gameObject(), "Handle Area", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Both horizontal anchors coincide, so the handle stays 20 wide and is centred on the anchor,
    // from 90 to 110 at value 0.
    auto& handle = rect(handleArea.gameObject(), "Handle", {0, 0}, {0, 1}, {20, 0}, {0, 0});
    handle.gameObject().addComponent<Image>();
    auto& slider = body.gameObject().addComponent<Slider>();
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    std::vector<float> changes;
    // The value arrives as a variant, and std::get throws if it holds anything but a float.
    slider.onValueChanged.addListener(
        [&](const OpArg& v) { changes.push_back(std::get<float>(v)); });

    // (150 - 100) / 200 is 0.25 and 250 gives 0.75. At 500 the value is held at 1, so the move to
    // 600 changes nothing and reports nothing.
    drag({{150, 110},
          {250, 105},
          {500, 110},
          {600, 110}});  // off the handle: it jumps to the finger
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));
    EXPECT_EQ(fill.screenRect(), Rect(100, 100, 200, 20));
    EXPECT_EQ(handle.screenRect(), Rect(290, 100, 20, 20));

    changes.clear();
    // The centre is at 300, so the press itself changes nothing. At 195 the kept offset of 5 puts
    // the centre at 200, which is 0.5.
    drag({{295, 110}, {195, 110}});  // grabbed 5 left of the handle's centre: keeps that offset
    EXPECT_EQ(changes, (std::vector<float>{0.5f}));

    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    changes.clear();
    slider.setValue(2.6f);
    slider.setValue(3.2f);  // rounds to 3 again: no event
    // Moves the value silently, so the next event is the 10 that 50 is limited to.
    slider.setValueWithoutNotify(7);
    slider.setValue(50);
    EXPECT_EQ(changes, (std::vector<float>{3.0f, 10.0f}));
    EXPECT_EQ(slider.value(), 10.0f);
    slider.setValueWithoutNotify(5);
    // The step comes before the anchors are read, which should then sit at 5 / 10 of the range.
    rt.step();
    EXPECT_EQ(handle.anchorMin.x, 0.5f);
    EXPECT_EQ(fill.anchorMax.x, 0.5f);

    slider.interactable = false;
    changes.clear();
    // Both points lie away from the handle at 200 and would change the value if the slider still
    // took input.
    drag({{110, 110}, {280, 110}});
    EXPECT_TRUE(changes.empty());
}

TEST_F(Widgets, DrawnAlphaCrossFadesInGameOrUnscaledTime) {
    auto& r = rect(canvasObject, "Blood", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& blood = r.gameObject().addComponent<Image>();
    blood.color = Color(1, 0, 0, 0.8f);
    blood.setDrawnAlpha(0);
    blood.crossFadeAlpha(1, 0.3f, false);
    for (int i = 0; i < 9; ++i) rt.step();  // 0.15 s
    EXPECT_NEAR(blood.drawnAlpha(), 0.5f, 1e-4f);
    // The fade leaves the image's own colour alone. The quad gets the product of both alphas, 0.8
    // × 0.5 = 0.4.
    EXPECT_FLOAT_EQ(blood.color.a, 0.8f);
    ASSERT_EQ(DrawList2D::frame().quads().size(), 1u);
    EXPECT_NEAR(DrawList2D::frame().quads()[0].color.a, 0.4f, 1e-4f);
    // Brings the total to 0.35 seconds, past the 0.3 of the fade, so it ends exactly on its
    // target.
    rt.runFor(0.2);
    EXPECT_FLOAT_EQ(blood.drawnAlpha(), 1.0f);
    EXPECT_FALSE(blood.isFading());

    // With the game paused only the unscaled fade moves.
    auto& other = rect(canvasObject, "Black", {0, 0}, {1, 1}, {0, 0}, {0, 0})
                      .gameObject()
                      .addComponent<Image>();
    Time::setTimeScale(0);
    blood.crossFadeAlpha(0, 0.5f, false);
    other.crossFadeAlpha(0, 0.5f, true);
    for (int i = 0; i < 15; ++i) rt.step();  // 0.25 s
    EXPECT_FLOAT_EQ(blood.drawnAlpha(), 1.0f);
    EXPECT_NEAR(other.drawnAlpha(), 0.5f, 1e-4f);
    Time::setTimeScale(1);
    for (int i = 0; i < 15; ++i) rt.step();
    // Only the 0.25 seconds since the game resumed count for this one, half of its fade; the other
    // has had its full 0.5.
    EXPECT_NEAR(blood.drawnAlpha(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(other.drawnAlpha(), 0.0f);

    // A hidden image takes the target at once; hiding one mid-fade stops it there.
    r.gameObject().setActive(false);
    EXPECT_NEAR(blood.drawnAlpha(), 0.5f, 1e-4f);
    rt.runFor(0.5);
    EXPECT_NEAR(blood.drawnAlpha(), 0.5f, 1e-4f);
    // The two seconds are ignored because the object is inactive.
    blood.crossFadeAlpha(1, 2, false);
    EXPECT_FLOAT_EQ(blood.drawnAlpha(), 1.0f);
}

TEST_F(Widgets, TextBreaksLinesToTheRectangleAndAligns) {
    auto font = Font::load(Text::kDefaultFont);
    ASSERT_TRUE(font);
    FontAtlas& atlas = font->atlas(20);
    // Measures a string on one line: wrapping is off and the width is far larger than needed.
    auto widthOf = [&](const std::string& s) {
        TextLayout l;
        layoutText(atlas, s, {10000, 100}, TextAnchor::UpperLeft, false, 1, l);
        return l.lines[0].width;
    };
    const float helloWorld = widthOf("hello world");
    const float a = widthOf("a");
    // One unit more or less than "hello world" decides whether the second word stays on the line.
    // A word too long for any line is split between letters, three to a line at 3.5 widths.
    // Repeated spaces are kept, and a newline at the end gives an empty last line.
    const struct {
        const char* text;
        float width;
        bool wrap;
        std::vector<std::string> lines;
    } cases[] = {
        {"hello world foo", helloWorld + 1, true, {"hello world", "foo"}},
        {"hello world foo", helloWorld - 1, true, {"hello", "world foo"}},
        {"hello world foo", helloWorld - 1, false, {"hello world foo"}},
        {"one\ntwo  three", 10000, true, {"one", "two  three"}},
        {"aaaaaaaaaa", a * 3.5f, true, {"aaa", "aaa", "aaa", "a"}},
        {"k\xc3\xb6ket\n", 10000, true, {"k\xc3\xb6ket", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout l;
        layoutText(atlas, c.text, {c.width, 100}, TextAnchor::UpperLeft, c.wrap, 1, l);
        std::vector<std::string> got;
        for (const auto& line : l.lines) got.push_back(line.text);
        EXPECT_EQ(got, c.lines);
        // Without wrapping a line may run past the width, so the limit is checked only for wrapped
        // cases.
        if (c.wrap) {
            for (const auto& line : l.lines) EXPECT_LE(line.width, c.width);
        }
    }

    // A label on a canvas at scale 2 bakes its glyphs at twice its font size, within its rectangle.
    Screen::setSize(2560, 1440);
    auto& r = rect(canvasObject, "Label", {0, 0}, {0, 0}, {300, 100}, {100, 100}, {0, 0});
    auto& label = r.gameObject().addComponent<Text>();
    label.text = "Points 25000";
    label.fontSize = 20;
    label.alignment = TextAnchor::MiddleCenter;
    rt.step();
    const auto& quads = DrawList2D::frame().quads();
    // Six letters and five digits.
    ASSERT_EQ(quads.size(), 11u);  // the space has no quad
    // Starts inside out, so the first quad sets both corners.
    Vec2 lo(1e9f), hi(-1e9f);
    for (const auto& q : quads) {
        lo = glm::min(lo, q.min);
        hi = glm::max(hi, q.max);
        // Font size 20 at canvas scale 2 must come from the 40-pixel atlas, not from an enlarged
        // 20-pixel one.
        EXPECT_EQ(q.texture, font->atlas(40).texture());
    }
    const Rect box = r.screenRect();
    EXPECT_NEAR((lo.x + hi.x) / 2, box.center().x, 3.0f);
    EXPECT_NEAR((lo.y + hi.y) / 2, box.center().y, 8.0f);
    EXPECT_GT(hi.y - lo.y, 25.0f);  // digits of a 40-pixel face
    // The atlas holds the baked glyphs.
    const auto& px = quads[0].texture->pixels();
    bool inked = false;
    // Reads the fourth byte of each four-byte pixel, the alpha, and needs one that is nearly
    // opaque.
    for (size_t i = 3; i < px.size(); i += 4) inked = inked || px[i] > 200;
    EXPECT_TRUE(inked);

    label.bold = true;
    rt.step();
    // Bold text draws from a texture of its own, so the regular glyphs are not reused.
    EXPECT_NE(DrawList2D::frame().quads()[0].texture, font->atlas(40).texture());
}

// A heading with bestFit takes the largest size at which it wraps inside its rectangle with every
// word whole; without it, the same heading runs out of the bottom of its box.
TEST_F(Widgets, BestFitShrinksAHeadingUntilItWrapsInsideItsBox) {
    auto& r = rect(canvasObject, "Title", {0, 0}, {0, 0}, {640, 120}, {100, 300}, {0, 0});
    auto& title = r.gameObject().addComponent<Text>();
    title.fontSize = 64;
    title.bold = true;
    title.alignment = TextAnchor::MiddleCenter;
    title.minFontSize = 20;
    auto font = Font::load(title.boldFont);
    ASSERT_TRUE(font);
    auto fits = [&](int px) {
        TextLayout l;
        layoutText(font->atlas(px), title.text, {640, 120}, title.alignment, true, 1, l);
        return l.fits({640, 120});
    };
    auto inkInside = [&] {
        for (const PlacedGlyph& g : title.layout().glyphs)
            if (g.min.x < -1 || g.min.y < -1 || g.max.x > 641 || g.max.y > 121) return false;
        return true;
    };
    const struct {
        const char* text;
        int lines;  // as drawn with bestFit
        bool shrinks;
    } cases[] = {
        {"THE DARK PAYS", 1, false},
        {"THE DARK PAYS THOSE WHO STAY IN IT", 2, true},
        {"THE DARK PAYS THOSE WHO STAY IN IT UNTIL THE VERY LAST", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        title.setText(c.text);
        title.bestFit = false;
        rt.step();
        EXPECT_EQ(title.drawnPixelSize(), 64);
        EXPECT_EQ(inkInside(), !c.shrinks);

        title.bestFit = true;
        rt.step();
        EXPECT_EQ(title.lines().size(), size_t(c.lines));
        EXPECT_TRUE(inkInside());
        const int px = title.drawnPixelSize();
        EXPECT_EQ(px < 64, c.shrinks);
        EXPECT_TRUE(fits(px));
        if (px < 64) {
            EXPECT_FALSE(fits(px + 1)) << "a larger size fits too";
        }
        for (const std::string& line : title.lines())  // words are never broken
            EXPECT_NE(std::string(c.text).find(line), std::string::npos) << line;
    }

    // One word too long for the box even at the smallest size: the smallest size, not smaller.
    title.setText("UNFATHOMABLYDEEPANDCOLDCELLARSBELOWTHEHOUSE");
    rt.step();
    EXPECT_EQ(title.drawnPixelSize(), 20);
    // Shorter again: back to the full size.
    title.setText("THE END");
    rt.step();
    EXPECT_EQ(title.drawnPixelSize(), 64);
}

// An atlas that outgrows its texture keeps the old one only until the frame that drew it is
// done; its pixels come back from the coverage once let go.
TEST_F(Widgets, AnOutgrownAtlasLetsItsOldTextureGo) {
    auto font = Font::load(Text::kDefaultFont);
    ASSERT_TRUE(font);
    FontAtlas& atlas = font->atlas(21);
    const std::uint64_t version = atlas.version();
    char32_t cp = 0x20;
    while (atlas.version() == version && cp < 0x2000) atlas.glyph(cp++);
    ASSERT_NE(atlas.version(), version) << "the atlas never grew";
    const auto own = [&] {
        const Texture& t = *atlas.texture();
        return static_cast<std::size_t>(t.width()) * static_cast<std::size_t>(t.height()) * 5;
    };
    Font::flushAll();  // the pass that drew with the old texture
    EXPECT_GT(atlas.bytes(), own());
    Font::flushAll();
    EXPECT_EQ(atlas.bytes(), own());  // coverage and the current texture's pixels

    const std::vector<std::uint8_t> px = atlas.texture()->pixels();
    atlas.texture()->releasePixels();
    EXPECT_EQ(atlas.bytes(), own() / 5);
    EXPECT_EQ(atlas.texture()->pixels(), px);
}
