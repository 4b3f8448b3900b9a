/*
 * Checks the on-screen stick, the touch look and the sensitivity sliders by building small worlds,
 * stepping a Runtime and comparing fields with hand-worked numbers. Touches go in through
 * Input::Driver and are read by the next step, so a press or move has to come before the step that
 * should see it. The sensitivity travels from Prefs through gameController or a slider into
 * saveSensitivityData::sliderValue, and CameraFollowExample takes its turn speed, and half of it
 * as tilt speed, from there. Components that load a value on creation are mostly put on an
 * inactive object, wired, and then activated, because activation runs the creation hook.
 */
#include <gtest/gtest.h>

#include "TestAssets.h"
#include "engine/Engine.h"
#include "engine/app/Display.h"
#include "engine/app/Runtime.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchLookArea.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/NewJoystickScript.h"
#include "game/player/SaveSensitivityDataKeeper.h"
#include "game/player/SensSlider.h"
#include "game/player/SensitivitySlider.h"
#include "game/player/SetTargetFramerate.h"
#include "game/state/GameNames.h"
#include "game/state/gameController.h"
#include "game/state/saveSensitivityData.h"

using namespace engine;
using namespace game;

namespace {
// A canvas of 1280 × 720 units on a 1280 × 720 screen: one unit is one pixel.
struct Screen1280 {
    // Must stay the first member: the references below, and those in derived fixtures, are
    // initialised in declaration order from objects that live in this runtime's world.
    Runtime rt;
    GameObject& canvasObject = rt.world().createObject("Canvas");
    Screen1280() { canvasObject.addComponent<Canvas>().referenceResolution = {1280, 720}; }

    // Equal anchors fix the element to one point of its parent, so size is its real size; anchors
    // from {0, 0} to {1, 1} with size zero stretch it over the whole parent, as the look area
    // does.
    GameObject& element(const char* name, GameObject& parent, Vec2 aMin, Vec2 aMax, Vec2 size,
                        Vec2 pos) {
        GameObject& o = rt.world().createObject(name, &parent);
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = aMin;
        r.anchorMax = aMax;
        r.sizeDelta = size;
        r.anchoredPosition = pos;
        o.addComponent<Image>();
        return o;
    }
};

struct Joystick : Screen1280 {
    // Centre of the background, in canvas units and so also in screen pixels. Drags in the tests
    // are added to it, and the farthest one still lands on the screen: 300 - 240 = 60 and 250 -
    // 180 = 70.
    static constexpr Vec2 kPivot{300, 250};
    GameObject& bg = element("Stick", canvasObject, {0, 0}, {0, 0}, {200, 200}, kPivot);
    // Anchored to the middle of the background, so an anchoredPosition of zero means the knob is
    // centred.
    GameObject& knob = element("Knob", bg, {0.5f, 0.5f}, {0.5f, 0.5f}, {80, 80}, {0, 0});
    NewJoystickScript& stick = bg.addComponent<NewJoystickScript>();
    // The expected knob positions depend on this 2: the knob moves by the background's size ÷ 2 ×
    // direction.
    Joystick() { stick.offset = 2; }
    Vec2 knobAt() const { return knob.getComponent<RectTransform>()->anchoredPosition; }
};

void expectVec(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}
}  // namespace

// Each axis is divided by the background's size on that axis, and only then is the length limited
// to one. For the third case -240 ÷ 200 = -1.2 and -180 ÷ 200 = -0.9, length 1.5, which scales
// back to (-0.8, -0.6). The last case has unequal sides, so dividing both axes by the same side
// would fail it: -60 ÷ 300 = -0.2 but 30 ÷ 150 = 0.2.
TEST(PlayerJoystick, DirectionIsTheDragOverTheBackgroundsSizeAtMostOne) {
    struct Case {
        Vec2 size, drag;  // background size; finger offset from the pivot
        Vec2 dir, knob;
    };
    const Case cases[] = {
        {{200, 200}, {0, 0}, {0, 0}, {0, 0}},              // at the pivot
        {{200, 200}, {50, 0}, {0.25f, 0}, {25, 0}},        // 50 ÷ 200; knob 200 ÷ 2 × 0.25
        {{200, 200}, {-240, -180}, {-0.8f, -0.6f}, {-80, -60}},  // far outside: unit length, knob at 100
        {{300, 150}, {-60, 30}, {-0.2f, 0.2f}, {-30, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
        Joystick j;
        j.bg.getComponent<RectTransform>()->setSizeDelta(c.size);
        // The press lands on the pivot, inside the background, so the stick owns this finger
        // before it moves; in the third case the move ends outside the background and must still
        // count.
        Input::Driver::touchDown(0, Joystick::kPivot);
        j.rt.step();
        expectVec(j.stick.inputDir, {0, 0});
        Input::Driver::touchMove(0, Joystick::kPivot + c.drag);
        j.rt.step();
        expectVec(j.stick.inputDir, c.dir);
        expectVec(j.knobAt(), c.knob);
        // Lifting the finger has to clear both the direction and the knob, or the player would
        // keep walking.
        Input::Driver::touchUp(0, Joystick::kPivot + c.drag);
        j.rt.step();
        expectVec(j.stick.inputDir, {0, 0});
        expectVec(j.knobAt(), {0, 0});
    }
}

TEST(PlayerJoystick, ResetActsAsARelease) {
    Joystick j;
    // A press away from the pivot counts at once, without a move: -40 ÷ 200 = -0.2 and 70 ÷ 200 =
    // 0.35.
    Input::Driver::touchDown(0, Joystick::kPivot + Vec2(-40, 70));
    j.rt.step();
    expectVec(j.stick.inputDir, {-0.2f, 0.35f});
    j.bg.setActive(false);  // hidden: the direction stays
    j.rt.step();
    expectVec(j.stick.inputDir, {-0.2f, 0.35f});
    j.bg.setActive(true);
    // Called by its name, as a scene's event would do it. The finger is still down here, so the
    // zero direction comes from the reset and not from a release; no step follows before the
    // checks.
    ASSERT_TRUE(callOp(j.stick, "resetJoystick"));
    expectVec(j.stick.inputDir, {0, 0});
    expectVec(j.knobAt(), {0, 0});
}

namespace {
// The look area over the whole screen, the player with its head, the look component on the
// camera and the sensitivity holder; a finger is down on the look area.
struct Look : Screen1280 {
    GameObject& area = element("LookArea", canvasObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    TouchLookArea& touch = area.addComponent<TouchLookArea>();  // 0.01 per pixel
    GameObject& player = rt.world().createObject("Player");
    GameObject& head = rt.world().createObject("Head", &player);
    // Given to the look component as playerActive; tests switch it off to stop the tilt.
    GameObject& body = rt.world().createObject("Body");  // while active, the head tilts
    // Starts inactive so that gameController can be given its savedValue before its creation hook
    // needs it.
    GameObject& holder = inactive("Holder");
    CameraFollowExample& look =
        rt.world().createObject("Main Camera", &head).addComponent<CameraFollowExample>();
    saveSensitivityData& data = holder.addComponent<saveSensitivityData>();
    Vec2 finger{640, 360};

    // All references are wired before the first step, which is also the frame that registers the
    // finger. That way the first drag of a test is measured from a finger already down.
    Look() {
        holder.addComponent<gameController>().savedValue = &holder;
        holder.setActive(true);  // created after the look component
        look.RotateJoystick = &touch;
        look.player = &player.transform();
        look.playerHead = &head.transform();
        look.playerActive = &body;
        look.senseHolder = &holder;
        Input::Driver::touchDown(3, finger);
        rt.step();
    }
    // One frame in which the finger moves by (dx, dy) pixels. A finger that would leave the
    // screen (where positions stop) is lifted and put down in the middle first, as a person
    // would.
    void drag(float dx, float dy) {
        // The move is tested before it is made. With steps of 100 up from 360 the finger reaches
        // 660; the fourth would reach 760, beyond 720, so it restarts at 360 and ends at 460. Such
        // a call takes three frames instead of one, which matters to a test that counts frames.
        const Vec2 to = finger + Vec2(dx, dy);
        if (to.x < 0 || to.x > 1280 || to.y < 0 || to.y > 720) {
            Input::Driver::touchUp(3, finger);
            rt.step();
            finger = {640, 360};
            Input::Driver::touchDown(3, finger);
            rt.step();
        }
        finger += Vec2(dx, dy);
        Input::Driver::touchMove(3, finger);
        rt.step();
    }
    // Degrees as Euler angles report them, so a difference of two readings holds only while the
    // turn does not pass the 0/360 seam.
    float yaw() const { return player.transform().eulerAngles().y; }
    GameObject& inactive(const char* name) {
        GameObject& o = rt.world().createObject(name);
        o.setActive(false);
        return o;
    }
};
}  // namespace

// A frame turns by axis × speed × 5 × frame time, with the axis at 0.01 per pixel and 60 frames a
// second. The drags here stay on the screen, so each one is exactly one frame.
TEST(PlayerLook, TurnsAndTiltsAtTheSensitivityAndTheTiltFollowsAFrameLater) {
    Look l;
    EXPECT_EQ(l.look.YawSpeed, 150);
    EXPECT_EQ(l.look.PitchSpeed, 75);

    float yaw0 = l.yaw(), tilt0 = l.look.rotationx;
    l.drag(60, 40);                                           // axes 0.6 and 0.4
    EXPECT_NEAR(l.yaw() - yaw0, 0.6f * 150 * 5 / 60, 1e-3f);  // 7.5 degrees to the right
    EXPECT_NEAR(l.look.rotationx - tilt0, 0.4f * 75 * 5 / 60, 1e-3f);
    // Looking up is a negative rotation about x, reported within 0 to 360: a tilt of 2.5 reads as
    // 357.5.
    EXPECT_NEAR(l.head.transform().localEulerAngles().x, 360 - l.look.rotationx,
                1e-3f);  // looking up

    // Doubling the sensitivity makes the turn 0.6 × 300 × 5 ÷ 60 = 15 in the same frame. The tilt
    // still runs at the old 75 and gives 2.5; only the next frame uses 150 and gives 0.4 × 150 × 5
    // ÷ 60 = 5.
    l.data.sliderValue = 300;
    yaw0 = l.yaw(), tilt0 = l.look.rotationx;
    l.drag(60, 40);
    EXPECT_NEAR(l.yaw() - yaw0, 15, 1e-3f);              // the turn at once
    EXPECT_NEAR(l.look.rotationx - tilt0, 2.5f, 1e-3f);  // the tilt not yet
    tilt0 = l.look.rotationx;
    l.drag(0, 40);
    EXPECT_NEAR(l.look.rotationx - tilt0, 5, 1e-3f);
}

// gameController fills the holder in its creation hook; a look component created before it must
// still start from the loaded value, so its first frame tilts at half of it.
TEST(PlayerLook, FirstFrameUsesTheLoadedSensitivityWhateverTheCreationOrder) {
    Runtime rt;
    GameObject& holder = rt.world().createObject("Holder");
    GameObject& camera = rt.world().createObject("Main Camera");
    holder.setActive(false);
    camera.setActive(false);
    holder.addComponent<saveSensitivityData>();
    holder.addComponent<gameController>().savedValue = &holder;
    auto& look = camera.addComponent<CameraFollowExample>();
    look.senseHolder = &holder;
    // Any active object serves here; the camera saves creating another one.
    look.playerActive = &camera;
    camera.setActive(true);  // created first, as a scene may order them
    holder.setActive(true);
    rt.step();
    EXPECT_EQ(look.PitchSpeed, 75);
    EXPECT_EQ(look.YawSpeed, 150);
    EXPECT_EQ(look.SensData.get(), holder.getComponent<saveSensitivityData>());
}

TEST(PlayerLook, TiltStopsAtEightyDegreesAndTurnsBackAtOnce) {
    struct Case {
        float dy, limit, headX;
    };
    for (const Case c : {Case{100, 80, 280}, Case{-100, -80, 80}}) {
        SCOPED_TRACE(c.dy);
        Look l;
        // Thirty frames would add up to 187.5 degrees, well past the limit of 80, so the clamp
        // must hold over many frames.
        for (int i = 0; i < 30; ++i) l.drag(0, c.dy);  // 6.25 degrees a frame
        EXPECT_EQ(l.look.rotationx, c.limit);
        EXPECT_NEAR(l.head.transform().localEulerAngles().x, c.headX, 1e-3f);
        // One frame back has to show at once: 80 - 6.25 = 73.75. If the excess had been summed up
        // behind the clamp, the tilt would still stand at 80. Dividing the limit by 80 only
        // supplies the sign.
        l.drag(0, -c.dy);
        EXPECT_NEAR(l.look.rotationx, c.limit - c.limit / 80 * 6.25f, 1e-3f);
    }
}

TEST(PlayerLook, WithoutAnActivePlayerObjectOnlyTheTurnWorks) {
    Look l;
    l.body.setActive(false);
    const float yaw0 = l.yaw();
    // Two drags, because a tilt speed that arrives a frame late could hide behind a single one;
    // the turn adds up to 2 × 7.5 = 15.
    l.drag(60, 40);
    l.drag(60, 40);
    EXPECT_EQ(l.look.rotationx, 0);
    EXPECT_NEAR(l.yaw() - yaw0, 15, 1e-3f);
}

namespace {
struct SensScreen {
    Runtime rt{[] {
        RuntimeOptions o;
        // An odd width shows that half the screen is taken in whole pixels: 640, not 640.5.
        o.width = 1281;
        o.height = 720;
        return o;
    }()};
    GameObject& holder = rt.world().createObject("Holder");
    saveSensitivityData& data = holder.addComponent<saveSensitivityData>();
    GameObject& sliderObject = rt.world().createObject("Slider");
    SensSlider& slider = makeSlider();
    // Called from the initialiser of slider, so holder and sliderObject must be declared before
    // it. The object stays inactive until the test activates it, which leaves time to fill Prefs
    // first.
    SensSlider& makeSlider() {
        sliderObject.setActive(false);
        auto& s = sliderObject.addComponent<SensSlider>();
        s.savedValue = &holder;
        s.style.color = {0.2f, 0.2f, 0.2f, 1};
        s.style1.color = {1, 1, 1, 1};
        return s;
    }
};
}  // namespace

TEST(PlayerSensitivity, SensSliderPlacementOnA1281By720Screen) {
    SensScreen s;
    s.sliderObject.setActive(true);
    s.rt.step();
    s.rt.step();  // the thumb's width takes effect from the second pass
    const auto& quads = DrawList2D::frame().quads();
    ASSERT_EQ(quads.size(), 2u);
    // hw = 640, hh = 360; the list measures from the lower left, the pass from the top left.
    const Quad2D& track = quads[0];
    EXPECT_NEAR(track.min.x, 441.6f, 0.01f);
    EXPECT_NEAR(track.max.x - track.min.x, 388.69f, 0.01f);
    // Turns the track's upper edge into a distance from the top of the screen, which is hh.
    EXPECT_NEAR(720 - track.max.y, 360, 0.01f);
    EXPECT_NEAR(track.max.y - track.min.y, 36.87f, 0.01f);
    EXPECT_NEAR(quads[1].max.x - quads[1].min.x, 38.4f, 0.01f);
    EXPECT_NEAR(s.slider.style1.fixedWidth, 38.4f, 1e-4f);
}

// A stored 0 counts as nothing stored and gives 150, like a missing entry. The start value is
// written back to Prefs on activation, before any step.
TEST(PlayerSensitivity, SensSliderStartsFromTheStoreAndDecidesTheSensitivity) {
    struct Case {
        bool stored;
        std::int32_t value;
        float start;
    };
    for (const Case c : {Case{false, 0, 150}, Case{true, 0, 150}, Case{true, 220, 220}}) {
        SCOPED_TRACE(c.value);
        SensScreen s;
        if (c.stored) Prefs::setInt(prefkeys::slideData, c.value);
        // A value no case expects, so the check after the step proves that the slider overwrote
        // the holder.
        s.data.sliderValue = 999;
        s.sliderObject.setActive(true);
        EXPECT_EQ(s.slider.hSliderValue, c.start);
        EXPECT_EQ(Prefs::getInt(prefkeys::slideData), c.start);
        s.rt.step();
        EXPECT_EQ(s.data.sliderValue, c.start);
        s.slider.hSliderValue = 321;  // the player's choice is never stored
        s.rt.step();
        EXPECT_EQ(s.data.sliderValue, 321);
        EXPECT_EQ(Prefs::getInt(prefkeys::slideData), c.start);
    }
}

// The limits are 10 and 600. The value is set from outside after activation, and one step must
// bring it back in; a value already inside stays as it is.
TEST(PlayerSensitivity, SensSliderValueStaysWithinItsRange) {
    for (const auto& [before, after] :
         {std::pair{5000.0f, 600.0f}, {-3.0f, 10.0f}, {42.0f, 42.0f}}) {
        SensScreen s;
        s.sliderObject.setActive(true);
        s.slider.hSliderValue = before;
        s.rt.step();
        EXPECT_EQ(s.slider.hSliderValue, after) << before;
    }
}

// This slider keeps its value under prefkeys::SensSlideData, a different entry from the
// prefkeys::slideData of SensSlider.
TEST(PlayerSensitivity, OptionsSliderShowsTheLoadedValueAndDragsTheHolder) {
    testsupport::TempAssets assets("sens-slider");
    // The slider comes before the holder and its loader in the scene.
    assets.file("scenes/Options.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Sens", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 40]},
          {"type": "Slider", "minValue": 10, "maxValue": 600,
           "onValueChanged": [{"target": "Options", "call": "SensitivitySlider.DragSlider"}]}]}]},
      {"name": "Options", "components": [
        {"type": "SensitivitySlider", "slider": "Canvas/Sens", "savedValue": "Holder"}]},
      {"name": "Holder", "components": [
        {"type": "saveSensitivityData"}, {"type": "gameController", "savedValue": "Holder"}]}]})");
    // Here 0 means that nothing is written to Prefs, so the first round runs as a first start.
    for (const std::int32_t stored : {0, 220}) {
        SCOPED_TRACE(stored);
        Runtime rt(assets.options());
        if (stored) Prefs::setInt(prefkeys::SensSlideData, stored);
        ASSERT_TRUE(rt.loadScene("Options"));
        rt.step();
        const float expected = stored ? static_cast<float>(stored) : 150.0f;
        auto* slider = rt.world().findPath("Canvas/Sens")->getComponent<Slider>();
        auto* data = rt.world().findPath("Holder")->getComponent<saveSensitivityData>();
        EXPECT_EQ(Prefs::getInt(prefkeys::SensSlideData), expected);  // a first start stores 150
        EXPECT_EQ(slider->value(), expected);
        EXPECT_EQ(data->sliderValue, expected);
        // No step follows: setValue calls DragSlider through onValueChanged, and the holder
        // changes within the call.
        slider->setValue(480);
        EXPECT_EQ(data->sliderValue, 480);
    }
}

TEST(PlayerSensitivity, KeeperSurvivesSceneChanges) {
    Runtime rt;
    GameObject& o = rt.world().createObject("Kept");
    // Not the holder type used above: the two names differ only in the case of the first letter.
    o.addComponent<SaveSensitivityData>();
    // A Ref turns false once its object is destroyed, so both can be asked after the scene change,
    // when a plain pointer to "Gone" would dangle.
    Ref<GameObject> kept = &o;
    Ref<GameObject> other = &rt.world().createObject("Gone");
    ASSERT_TRUE(rt.loadScene("Sandbox"));
    EXPECT_TRUE(kept);
    EXPECT_FALSE(other);
}

TEST(PlayerSensitivity, FrameRateFollowsTheDisplayWithoutVsync) {
    Runtime rt;
    // Display settings are static and outlive the Runtime, so they are saved here and put back at
    // the end; otherwise later tests would run with the changed rates.
    const int refresh = Display::refreshRate(), target = Display::targetFrameRate(),
              vsync = Display::vSyncCount();
    Display::setRefreshRate(90);
    Display::setVSyncCount(1);
    // Takes effect as the component is added; no step is needed.
    rt.world().createObject("Settings").addComponent<SetTargetFramerate>();
    EXPECT_EQ(Display::targetFrameRate(), 90);
    EXPECT_EQ(Display::vSyncCount(), 0);
    Display::setRefreshRate(refresh);
    Display::setTargetFrameRate(target);
    Display::setVSyncCount(vsync);
}
