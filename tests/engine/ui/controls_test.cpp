#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyboardStick.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchLookArea.h"

using namespace engine;

namespace {
// Remembers what a stick sees, the way a joystick component would use it.
class StickProbe : public Component, public PointerHandler {
  public:
    std::vector<std::string> seen;
    Vec2 local{0};
    void onPointerDown(const PointerEvent& e) override { note("down", e); }
    void onDrag(const PointerEvent& e) override { note("drag", e); }
    void onPointerUp(const PointerEvent& e) override { note("up", e); }
    void note(const char* what, const PointerEvent& e) {
        getComponent<RectTransform>()->screenToLocal(e.position, local, e.pressEventCamera);
        seen.push_back(std::string(what) + " " + std::to_string(e.fingerId) + " " +
                       std::to_string(int(local.x)) + "," + std::to_string(int(local.y)));
    }
};

class SliderPanel : public Component {
  public:
    float value = 5000;
    GuiStyle track, thumb;
    void onGui() override {
        value = Gui::horizontalSlider(Rect(100, 50, 200, 20), value, 10, 600, track, thumb);
    }
};

struct Controls : ::testing::Test {
    Runtime rt;  // 1280 × 720
    GameObject& canvasObject = rt.world().createObject("Canvas");
    Canvas& canvas = canvasObject.addComponent<Canvas>();
    void SetUp() override { canvas.referenceResolution = {1280, 720}; }

    GameObject& image(const char* name, Vec2 aMin, Vec2 aMax, Vec2 size, Vec2 pos) {
        GameObject& o = rt.world().createObject(name, &canvasObject);
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = aMin;
        r.anchorMax = aMax;
        r.sizeDelta = size;
        r.anchoredPosition = pos;
        o.addComponent<Image>();
        return o;
    }
};
}  // namespace

TEST_F(Controls, KeyboardStickPressesTheStickWhileKeysAreHeld) {
    GameObject& stick =
        image("Joystick", {0, 0}, {0, 0}, {200, 100}, {200, 200});  // pivot at (200, 200)
    auto& probe = stick.addComponent<StickProbe>();
    stick.addComponent<KeyboardStick>();

    Input::Driver::key(Key::D, true);
    rt.step();
    Input::Driver::key(Key::Up, true);  // right and up: unit diagonal × half the size
    rt.step();
    rt.step();  // held still: nothing new
    Input::Driver::key(Key::D, false);
    Input::Driver::key(Key::Up, false);
    rt.step();
    EXPECT_EQ(probe.seen,
              (std::vector<std::string>{"down -1 100,0", "drag -1 70,35", "up -1 70,35"}));

    // A finger on the stick takes over, and the keys wait until it lifts.
    probe.seen.clear();
    Input::Driver::key(Key::A, true);
    rt.step();
    Input::Driver::touchDown(0, {210, 200});
    rt.step();
    rt.step();
    Input::Driver::touchUp(0, {210, 200});
    rt.step();
    rt.step();
    Input::Driver::key(Key::A, false);
    rt.step();
    EXPECT_EQ(probe.seen,
              (std::vector<std::string>{"down -1 -100,0", "up -1 -100,0", "down 0 10,0",
                                        "up 0 10,0", "down -1 -100,0", "up -1 -100,0"}));

    // Hidden, it sends nothing.
    probe.seen.clear();
    stick.setActive(false);
    Input::Driver::key(Key::S, true);
    rt.step();
    EXPECT_TRUE(probe.seen.empty());
    Input::Driver::key(Key::S, false);
}

// A tap shorter than a frame still counts: pressed in one frame, released in the next.
TEST_F(Controls, KeyAndButtonTapsWithinOneFrameArePressAndRelease) {
    struct Seen {
        bool down, held, up;
        bool operator==(const Seen&) const = default;
    };
    auto key = [] {
        return Seen{Input::getKeyDown(Key::Escape), Input::getKey(Key::Escape),
                    Input::getKeyUp(Key::Escape)};
    };
    auto mouse = [] {
        return Seen{Input::getMouseButtonDown(0), Input::getMouseButton(0),
                    Input::getMouseButtonUp(0)};
    };
    Input::Driver::key(Key::Escape, true);
    Input::Driver::key(Key::Escape, false);
    Input::Driver::mouseButton(0, true);
    Input::Driver::mouseButton(0, false);
    std::vector<std::pair<Seen, Seen>> frames;
    for (int i = 0; i < 3; ++i) {
        rt.step();
        frames.push_back({key(), mouse()});
    }
    const Seen pressed{true, true, false}, released{false, false, true}, idle{false, false, false};
    EXPECT_EQ(frames, (std::vector<std::pair<Seen, Seen>>{
                          {pressed, pressed}, {released, released}, {idle, idle}}));

    // A repeated press while held is no new press; two taps in one frame take four frames.
    Input::Driver::key(Key::W, true);
    rt.step();
    Input::Driver::key(Key::W, true);
    rt.step();
    EXPECT_FALSE(Input::getKeyDown(Key::W));
    EXPECT_TRUE(Input::getKey(Key::W));
    Input::Driver::key(Key::W, false);
    for (bool down : {true, false, true, false}) Input::Driver::key(Key::Escape, down);
    int presses = 0, releases = 0;
    for (int i = 0; i < 5; ++i) {
        rt.step();
        presses += Input::getKeyDown(Key::Escape);
        releases += Input::getKeyUp(Key::Escape);
    }
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(releases, 2);
}

TEST_F(Controls, ControllerLeftStickDrivesTheStickBeyondItsDeadZone) {
    GameObject& stick = image("Joystick", {0, 0}, {0, 0}, {200, 100}, {200, 200});
    auto& probe = stick.addComponent<StickProbe>();
    stick.addComponent<KeyboardStick>();
    // Raw stick positions (up positive) and what the stick's handler sees.
    const std::pair<Vec2, std::vector<std::string>> cases[] = {
        {{0.15f, 0.1f}, {}},                    // inside the round dead zone
        {{1, 0}, {"down -1 100,0"}},            // full right: half the width
        {{0.6f, 0}, {"down -1 50,0"}},          // 0.6 → (0.6 - 0.2) / 0.8 = 0.5
        {{0, -1}, {"down -1 0,-50"}},           // full down
        {{1, 1}, {"down -1 70,35"}},            // a corner is no longer than full
    };
    for (const auto& [raw, seen] : cases) {
        SCOPED_TRACE(std::to_string(raw.x) + "," + std::to_string(raw.y));
        probe.seen.clear();
        Input::Driver::setControllerStick(Input::LeftStick, raw);
        rt.step();
        EXPECT_EQ(probe.seen, seen);
        Input::Driver::setControllerStick(Input::LeftStick, Vec2(0));
        rt.step();
    }
    // The right stick looks and does not walk.
    probe.seen.clear();
    Input::Driver::setControllerStick(Input::RightStick, {1, 0});
    rt.step();
    EXPECT_TRUE(probe.seen.empty());
    EXPECT_FLOAT_EQ(Input::getAxis("LookX"), 1.0f);
    Input::Driver::setControllerStick(Input::RightStick, Vec2(0));
}

TEST_F(Controls, TouchLookAreaReportsTheDragOfItsFinger) {
    canvas.referenceResolution = {1920, 1080};
    Screen::setSize(960, 540);  // canvas scale 0.5: one screen pixel is two reference pixels
    GameObject& areaObject = image("Look", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    areaObject.getComponent<Image>()->color = Color(1, 1, 1, 0);
    auto& look = areaObject.addComponent<TouchLookArea>();
    look.sensitivity = 0.5f;
    GameObject& button = image("Options", {1, 1}, {1, 1}, {100, 100}, {-50, -50});
    button.addComponent<Button>();

    const float s = look.sensitivity;
    Input::Driver::touchDown(1, {100, 100});
    rt.step();
    EXPECT_EQ(look.getAxis("Horizontal"), 0.0f);
    Input::Driver::touchMove(1, {130, 90});
    rt.step();
    EXPECT_FLOAT_EQ(look.getAxis("Horizontal"), 60 * s);
    EXPECT_FLOAT_EQ(look.getAxis("Vertical"), -20 * s);
    EXPECT_EQ(look.getAxis("Mouse X"), 0.0f);
    rt.step();  // the finger rests
    EXPECT_EQ(look.getAxis("Horizontal"), 0.0f);
    Input::Driver::touchMove(1, {140, 90});
    rt.step(1.0f / 30);  // a long frame: the same movement counts half, per 1/60 s
    EXPECT_FLOAT_EQ(look.getAxis("Horizontal"), 20 * s * 0.5f);

    // A second finger and one that began on the button do not steer; the first one's lift ends it.
    Input::Driver::touchDown(2, {500, 300});
    Input::Driver::touchDown(3, {930, 520});
    rt.step();
    Input::Driver::touchMove(2, {520, 300});
    Input::Driver::touchMove(3, {700, 300});
    rt.step();
    EXPECT_EQ(look.getAxis("Horizontal"), 0.0f);
    Input::Driver::touchUp(1, {140, 90});
    Input::Driver::touchUp(2, {520, 300});
    Input::Driver::touchUp(3, {700, 300});
    rt.step();
    EXPECT_EQ(look.activeFinger(), -1);

    // The controller's right stick adds to it; a hidden area reads nothing.
    Input::Driver::setControllerAxis("LookX", 0.5f);
    rt.step();
    EXPECT_FLOAT_EQ(look.getAxis("Horizontal"), 0.5f * look.stickScale);
    areaObject.setActive(false);
    EXPECT_EQ(look.getAxis("Horizontal"), 0.0f);
}

TEST_F(Controls, ImmediateSliderDragsInTopLeftCoordinates) {
    auto& panel = rt.world().createObject("Panel").addComponent<SliderPanel>();
    panel.thumb.fixedWidth = 20;
    panel.thumb.color = Color(1, 0, 0, 1);
    rt.step();
    EXPECT_EQ(panel.value, 600.0f);  // clamped into the range without any touch
    const auto& quads = DrawList2D::frame().quads();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].min, Vec2(100, 720 - 70));  // the track, 20 high with its top 50 down
    EXPECT_EQ(quads[0].max, Vec2(300, 720 - 50));
    EXPECT_EQ(quads[1].min.x, 280.0f);  // the thumb at the right end
    EXPECT_EQ(quads[1].color, Color(1, 0, 0, 1));

    const float H = 720;
    Input::Driver::touchDown(0, {200, H - 60});  // on the track: the thumb's centre jumps there
    rt.step();
    EXPECT_FLOAT_EQ(panel.value, 10 + 590 * 0.5f);
    Input::Driver::touchMove(0, {1000, H - 400});  // the finger may leave the rectangle
    rt.step();
    EXPECT_FLOAT_EQ(panel.value, 600.0f);
    Input::Driver::touchMove(0, {110, H - 60});
    Input::Driver::touchUp(0, {110, H - 60});
    rt.step();
    EXPECT_FLOAT_EQ(panel.value, 10.0f);
    Input::Driver::touchDown(0, {200, H - 100});  // below the slider: not taken
    rt.step();
    EXPECT_FLOAT_EQ(panel.value, 10.0f);
}
