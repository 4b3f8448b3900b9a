/*
 * Sends touches through a running engine and checks which interface object hears them, when
 * buttons click and which quads reach the draw list. Input::Driver queues the input and rt.step()
 * delivers it, so results are read after a step. Handlers write one line of text per event into a
 * shared log, which the fixture clears before each test and take() empties between gestures. The
 * last two tests do without the fixture: they write scene files into a temporary folder, load them
 * by name and remove the folder at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "BuildSettings.h"
#include "engine/Engine.h"
#include "engine/app/InputScript.h"
#include "engine/app/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {
// Kept at file scope so that components created inside the world can write to it without being
// handed a reference to the test.
std::vector<std::string> events;

// Turns each pointer event into a line such as "A drag 3 @350,160 d200,10": the receiver, the
// event, the finger, the position cut to whole pixels, and the movement.
class PointerLog : public Component, public PointerHandler {
  public:
    void onPointerDown(const PointerEvent& e) override { add("down", e); }
    void onDrag(const PointerEvent& e) override { add("drag", e); }
    void onPointerUp(const PointerEvent& e) override { add("up", e); }
    void add(const char* what, const PointerEvent& e) {
        std::string s = gameObject().name() + " " + what + " " + std::to_string(e.fingerId) + " @" +
                        std::to_string(int(e.position.x)) + "," + std::to_string(int(e.position.y));
        // The movement is left out when it is zero, so a plain press reads "A down 3 @150,150".
        if (e.delta != Vec2(0))
            s += " d" + std::to_string(int(e.delta.x)) + "," + std::to_string(int(e.delta.y));
        // The object under the lifting finger can differ from the receiver, and there may be none,
        // so a null is written as "nothing".
        if (std::string(what) == "up")
            s += std::string(" over ") + (e.hovered ? e.hovered->name() : "nothing");
        events.push_back(s);
    }
};

class ClickCounter : public Component {
  public:
    int clicks = 0;
    void count() { ++clicks; }
    // Naming the method here lets a scene file bind a button to it as "ClickCounter.count".
    static void describe(Fields<ClickCounter>& f) { f.op("count", &ClickCounter::count); }
};
ENGINE_COMPONENT(ClickCounter)

struct Events : ::testing::Test {
    Runtime rt;  // 1280 × 720
    // Must stay below rt: members are initialised in the order they are declared, and makeCanvas
    // already uses the runtime.
    GameObject& canvasObject = makeCanvas("Canvas", 0);

    void SetUp() override { events.clear(); }

    GameObject& makeCanvas(const char* name, int sortOrder) {
        GameObject& o = rt.world().createObject(name);
        auto& c = o.addComponent<Canvas>();
        // The same size as the screen, which gives scale 1, so the numbers in these tests are both
        // canvas units and pixels.
        c.referenceResolution = {1280, 720};
        c.sortOrder = sortOrder;
        return o;
    }
    // An image at x..x+w, y..y+h (pixels, scale 1), optionally logging its pointer events.
    GameObject& image(GameObject& parent, const char* name, Rect r, bool log = true) {
        GameObject& o = rt.world().createObject(name, &parent);
        auto& t = o.addComponent<RectTransform>();
        // With anchors and pivot at the parent's lower left corner, the anchored position is
        // simply the offset of this object's own lower left corner.
        t.anchorMin = t.anchorMax = t.pivot = Vec2(0);
        // Callers give screen pixels even for nested images, so the parent's corner is subtracted.
        // The label at 120,120 inside A at 100,100 gets the position 20,20. A canvas parent needs
        // no such shift.
        if (parent.getComponent<RectTransform>() && !parent.getComponent<Canvas>()) {
            const Rect p = parent.getComponent<RectTransform>()->screenRect();
            r.x -= p.x;
            r.y -= p.y;
        }
        t.anchoredPosition = r.min();
        t.sizeDelta = r.size();
        o.addComponent<Image>();
        if (log) o.addComponent<PointerLog>();
        return o;
    }
    std::vector<std::string> take() {
        auto out = events;
        events.clear();
        return out;
    }
    // Press and release go in separate steps at one position, so a logging receiver adds exactly
    // two lines, a down and an up, with no drag between them.
    void tap(Vec2 p, int finger = 0) {
        Input::Driver::touchDown(finger, p);
        rt.step();
        Input::Driver::touchUp(finger, p);
        rt.step();
    }
};
}  // namespace

// Each decoy would take presses if its rule failed. Hidden and Glass cover the whole screen above
// A and B, but one is inactive and the other is no raycast target. Under is created last, yet its
// lower sort order keeps it beneath everything.
TEST_F(Events, TouchesGoToTheTopmostActiveRaycastTarget) {
    image(canvasObject, "Back", Rect(0, 0, 1280, 720));
    GameObject& a = image(canvasObject, "A", Rect(100, 100, 200, 200));
    image(a, "Label", Rect(120, 120, 40, 40), false);  // no handler: its press goes to A
    // Spans x from 250 to 450 and so overlaps A, which ends at 300. The press at 275 falls in the
    // shared strip.
    image(canvasObject, "B", Rect(250, 100, 200, 200));
    image(canvasObject, "Hidden", Rect(0, 0, 1280, 720)).setActive(false);
    image(canvasObject, "Glass", Rect(0, 0, 1280, 720)).getComponent<Image>()->raycastTarget =
        false;
    GameObject& top = makeCanvas("Overlay", 1);
    image(top, "Top", Rect(400, 100, 100, 100));
    GameObject& under = makeCanvas("Underlay", -1);
    image(under, "Under", Rect(0, 0, 1280, 720));

    const struct {
        Vec2 at;
        const char* receiver;
    } cases[] = {
        {{50, 50}, "Back"},   // only the background (the lower canvas is beneath it)
        {{150, 150}, "A"},    // A over the background
        {{130, 130}, "A"},    // the label's press bubbles to A
        {{275, 150}, "B"},    // the later sibling wins where they overlap
        {{425, 150}, "Top"},  // the higher canvas wins over B
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.receiver);
        tap(c.at);
        const auto got = take();
        ASSERT_EQ(got.size(), 2u);
        // The receiver's name is the part of the line before the first space.
        EXPECT_EQ(got[0].substr(0, got[0].find(' ')), c.receiver);
    }
    // elementUnder names the topmost element hit, before any bubbling, so it gives the label
    // although the press there went to A.
    UI& ui = *rt.world().module<UI>();
    EXPECT_EQ(ui.elementUnder({130, 130})->name(), "Label");
}

// A dialog inside a low canvas sorts by a canvas of its own: drawn over a higher canvas and
// answering touches there, while placed inside its parent as before.
TEST_F(Events, ACanvasInsideAnotherCanSortAboveTheRest) {
    GameObject& dialog = image(canvasObject, "Dialog", Rect(100, 100, 200, 200));
    auto& own = dialog.addComponent<Canvas>();
    // Has no effect until overrideSorting is on: in the first pass the dialog stays at its
    // parent's order 0, below the cover's 2.
    own.sortOrder = 5;
    GameObject& cover = makeCanvas("Cover", 2);
    image(cover, "Face", Rect(0, 0, 1280, 720));
    UI& ui = *rt.world().module<UI>();
    for (bool sorts : {false, true}) {
        SCOPED_TRACE(sorts ? "sorts by itself" : "part of its parent");
        own.overrideSorting = sorts;
        rt.step();
        tap({150, 150});
        const auto got = take();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].substr(0, got[0].find(' ')), sorts ? "Dialog" : "Face");
        // This point lies outside the dialog, so the cover answers in both passes: sorting higher
        // does not widen the area that takes touches.
        EXPECT_EQ(ui.elementUnder({50, 50})->name(), "Face");
        const auto& quads = DrawList2D::frame().quads();
        ASSERT_EQ(quads.size(), 2u);
        // Later quads are drawn on top, so the dialog's quad moves from first to second when it
        // sorts by itself. Its corner stays at 100,100 either way.
        EXPECT_EQ(quads[sorts ? 1 : 0].min, Vec2(100, 100));
    }
}

// Two fingers are down at once, so the log also shows that each keeps its own receiver.
TEST_F(Events, TheReceiverOwnsTheFingerUntilItLifts) {
    image(canvasObject, "A", Rect(100, 100, 100, 100));
    image(canvasObject, "B", Rect(300, 100, 100, 100));
    Input::Driver::touchDown(3, {150, 150});
    Input::Driver::touchDown(4, {350, 150});
    rt.step();
    Input::Driver::touchMove(3, {350, 160});  // over B, but A took the press
    rt.step();
    rt.step();  // no movement: no drag
    // Lifts 5 pixels from the last reported position, so A gets a final drag of 5,0 before its up.
    Input::Driver::touchUp(3, {355, 160});
    Input::Driver::touchUp(4, {350, 150});
    rt.step();
    EXPECT_EQ(take(),
              (std::vector<std::string>{"A down 3 @150,150", "B down 4 @350,150",
                                        "A drag 3 @350,160 d200,10", "A drag 3 @355,160 d5,0",
                                        "A up 3 @355,160 over B", "B up 4 @350,150 over B"}));
}

// Back logs and the button does not, so a press that leaked through the button would show up in
// the log.
TEST_F(Events, ButtonsClickOnDownAndUpOverThemAndOnlyWhenInteractable) {
    image(canvasObject, "Back", Rect(0, 0, 1280, 720));
    GameObject& o = image(canvasObject, "Play", Rect(100, 100, 200, 80), false);
    // Has no handler of its own, so a press on it must bubble up to the button.
    image(o, "Caption", Rect(110, 110, 100, 40), false);
    auto& button = o.addComponent<Button>();
    int clicks = 0, sounds = 0, heard = 0;
    button.onClick.addListener([&] { ++clicks; });
    button.onClickSound.addListener([&] { ++sounds; });
    // The listener is static and serves every button, so it compares addresses to count this one
    // alone.
    Button::setClickListener([&](Button& b) { heard += &b == &button; });
    UI& ui = *rt.world().module<UI>();

    tap({130, 130});  // on the caption, a child of the button
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sounds, 1);
    EXPECT_EQ(heard, 1);

    // Pressed tint while held; raw touches still see the finger; sliding off cancels the click.
    Input::Driver::touchDown(0, {150, 150});
    rt.step();
    EXPECT_EQ(o.getComponent<Image>()->tint(), button.pressedColor);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(ui.isPointerOverUI(0));
    EXPECT_EQ(ui.pressTarget(0), &o);
    // Outside the button, which spans 100 to 300 across and 100 to 180 up. The release there must
    // not click.
    Input::Driver::touchMove(0, {600, 400});
    rt.step();
    Input::Driver::touchUp(0, {600, 400});
    rt.step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(o.getComponent<Image>()->tint(), button.normalColor);

    // Not interactable: no click, disabled tint, and the background behind it hears nothing.
    button.interactable = false;
    tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(o.getComponent<Image>()->tint(), button.disabledColor);
    // Nothing has emptied the log since the test began, so this also covers the earlier taps and
    // the finger that slid off the button and lifted over Back.
    EXPECT_TRUE(take().empty());
    button.setInteractable(true);
    tap({150, 150});
    EXPECT_EQ(clicks, 2);
    // The listener holds references to local variables of this test, so it must be removed before
    // they go out of scope.
    Button::setClickListener(nullptr);
}

// A parent comes before its children and siblings keep their order, giving A, A1, B. The fourth
// image has a drawn alpha of 0 and adds no quad.
TEST_F(Events, DrawListHoldsImagesInHierarchyOrderWithDrawnColour) {
    GameObject& a = image(canvasObject, "A", Rect(0, 0, 100, 100), false);
    image(a, "A1", Rect(10, 10, 10, 10), false);
    image(canvasObject, "B", Rect(50, 0, 100, 100), false).getComponent<Image>()->color =
        Color(1, 0, 0, 0.5f);
    image(canvasObject, "Invisible", Rect(0, 0, 10, 10), false)
        .getComponent<Image>()
        ->setDrawnAlpha(0);
    rt.step();
    const auto& quads = DrawList2D::frame().quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].max, Vec2(100, 100));
    EXPECT_EQ(quads[1].min, Vec2(10, 10));
    EXPECT_EQ(quads[2].color, Color(1, 0, 0, 0.5f));
    rt.step();  // headless: each frame starts from an empty list
    EXPECT_EQ(DrawList2D::frame().quads().size(), 3u);
}

// A scene file binds the click; an input script presses the button by its path.
TEST(EventsFromFiles, ScriptedPressClicksAButtonBoundInTheSceneFile) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("vorrelle-ui-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "Menu.json") << R"({"objects": [
      {"name": "Counter", "components": [{"type": "ClickCounter"}]},
      {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "sortOrder": 2}],
       "children": [
         {"name": "Play", "components": [
            {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
             "sizeDelta": [200, 100], "anchoredPosition": [-20, 20]},
            {"type": "Image", "color": "#ff000080"},
            {"type": "Button", "onClick": [{"target": "Counter", "call": "ClickCounter.count"}]}],
          "children": [{"name": "Caption", "components": [
            {"type": "Text", "text": "Play", "alignment": "MiddleCenter", "fontSize": 30}]}]},
         {"name": "Closed", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})";
    {
        RuntimeOptions o;
        o.assetRoots = {root.string(), buildsettings::sourceAssetDir};
        Runtime rt(o);
        ASSERT_TRUE(rt.loadScene("Menu"));
        InputScript script;
        std::string error;
        ASSERT_TRUE(script.parse(
            R"({"events": [{"t": 0.05, "press": "Canvas/Play"}, {"t": 0.2, "press": "Canvas/Closed"}]})",
            "script", error))
            << error;
        // The hook keeps a reference to script and hands over the events that are due as frames
        // run, so script must live until runFor returns.
        rt.addFrameHook([&] { script.deliver(rt); });
        LogCapture log;
        // Long enough for both presses, at 0.05 and 0.2 seconds. The second aims at an inactive
        // object, so it brings a warning and no click.
        rt.runFor(0.5);
        EXPECT_EQ(rt.world().findPath("Counter")->getComponent<ClickCounter>()->clicks, 1);
        EXPECT_TRUE(log.containsWarning("not a user-interface object on screen"));
        Vec2 centre;
        ASSERT_TRUE(rt.locatePress(*rt.world().findPath("Canvas/Play"), centre));
        // The right edge is at 1280 - 20 = 1260 and the bottom at 20. Half the size of 200 by 100
        // further in, the centre is 1160,70.
        EXPECT_EQ(centre, Vec2(1280 - 20 - 100, 20 + 50));
        auto* caption = rt.world().findPath("Canvas/Play/Caption")->getComponent<Text>();
        EXPECT_EQ(caption->lines(), std::vector<std::string>{"Play"});
    }
    // Runs after the inner block has ended, so the runtime is gone before its asset folder is
    // deleted.
    fs::remove_all(root);
}

// A frame drawn offscreen but not yet presented holds quads that point at the scene's images:
// loading another scene, or ending the run, drops them with the images, so that nothing draws
// a texture that is gone.
TEST(EventsFromFiles, UndrawnQuadsGoWithTheirScene) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("vorrelle-ui-quads-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "Framed.json") << R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}],
       "children": [{"name": "Frame", "components": [
         {"type": "RectTransform", "sizeDelta": [300, 200]},
         {"type": "Image", "sprite": "textures/ui_panel.png"}]}]}]})";
    std::ofstream(root / "scenes" / "Empty.json") << R"({"objects": []})";
    {
        RuntimeOptions o;
        o.render = true;  // the list waits for the renderer, which this run never calls
        o.assetRoots = {root.string(), buildsettings::sourceAssetDir, buildsettings::generatedAssetDir};
        Runtime rt(o);
        ASSERT_TRUE(rt.loadScene("Framed"));
        rt.step();
        rt.step();
        EXPECT_FALSE(DrawList2D::frame().quads().empty());
        ASSERT_TRUE(rt.loadScene("Empty"));
        // No step has run since the load, so it is loadScene itself that emptied the list, not the
        // start of a new frame.
        EXPECT_TRUE(DrawList2D::frame().quads().empty());
        // Fills the list again so that quads are still waiting when the runtime is destroyed at
        // the end of the block.
        ASSERT_TRUE(rt.loadScene("Framed"));
        rt.step();
        EXPECT_FALSE(DrawList2D::frame().quads().empty());
    }
    // The list is reached through a static call and can be read after the runtime has gone, so it
    // must not keep quads from the ended run.
    EXPECT_TRUE(DrawList2D::frame().quads().empty());
    fs::remove_all(root);
}
