// A touch-only run (the phone profile) hears touches, the mouse's buttons (a desktop window's
// stand-in for a finger) and the back key, and nothing else a phone lacks.
#include <gtest/gtest.h>

#include "engine/app/Profile.h"
#include "engine/app/Runtime.h"
#include "engine/input/Input.h"

using namespace engine;

// Both passes send the same input and share one body, with each expectation written in terms of
// touchOnly. The desktop pass shows that the dropped inputs do arrive when nothing filters them.
TEST(TouchOnly, KeysBesidesBackMouseLookSticksAndCaptureAreDropped) {
    for (const bool touchOnly : {false, true}) {
        SCOPED_TRACE(touchOnly ? "touch only" : "desktop");
        RuntimeOptions o;
        o.touchOnly = touchOnly;
        Runtime rt(o);
        Input::Driver::key(Key::W, true);
        Input::Driver::key(Key::Escape, true);
        Input::Driver::key(Key::PadA, true);
        Input::Driver::mouseMotion(Vec2(30, 4));
        Input::Driver::setControllerStick(Input::LeftStick, Vec2(0, 1));
        Input::Driver::mouseButton(0, true);
        Input::Driver::touchDown(0, Vec2(100, 200));
        // Sent after the touch, so on the desktop this is the device remembered last. A touch-only
        // run ignores it and still reports Touch.
        Input::Driver::noteDevice(Input::Device::KeyboardMouse);
        Input::Driver::setCursorCaptured(true);
        rt.step();
        EXPECT_EQ(Input::getKey(Key::W), !touchOnly);
        EXPECT_EQ(Input::getKey(Key::PadA), !touchOnly);
        EXPECT_TRUE(Input::getKey(Key::Escape));
        EXPECT_EQ(Input::mouseDelta().x, touchOnly ? 0.0f : 30.0f);
        EXPECT_EQ(Input::getAxis("Vertical"), touchOnly ? 0.0f : 1.0f);
        EXPECT_TRUE(Input::getMouseButton(0));
        // The held mouse button does not add a second touch to the real one.
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::lastDevice() == Input::Device::Touch, touchOnly);
        EXPECT_EQ(Input::cursorCaptured(), !touchOnly);
        Input::requestCursorCapture();
        EXPECT_EQ(Input::cursorCaptureRequested(), !touchOnly);
        // Input is reached through static calls, so the capture is released here instead of being
        // left for the next pass or test.
        Input::Driver::setCursorCaptured(false);
    }
}

TEST(TouchOnly, ThePhoneProfileIsALandscapePhoneAndUnknownNamesAreNone) {
    const DeviceProfile* phone = DeviceProfile::find("phone");
    ASSERT_NE(phone, nullptr);
    RuntimeOptions o;
    phone->applyTo(o);
    EXPECT_EQ(o.width, 2400);
    EXPECT_EQ(o.height, 1080);
    EXPECT_FLOAT_EQ(o.dpi, 420);
    EXPECT_TRUE(o.touchOnly);
    EXPECT_TRUE(o.autoRenderScale);
    // At 420 dots per inch, 9 / 25.4 × 420 = 148.8 pixels.
    EXPECT_NEAR(phone->minTouchTargetPixels(), 148.8f, 0.1f);  // 9 mm

    RuntimeOptions d;
    DeviceProfile::find("desktop")->applyTo(d);
    EXPECT_EQ(d.width, 1280);
    EXPECT_FALSE(d.touchOnly);
    EXPECT_EQ(DeviceProfile::find("tablet"), nullptr);
    EXPECT_EQ(DeviceProfile::find(""), nullptr);
    // The path comes out the same with or without a trailing slash on the folder.
    EXPECT_EQ(DeviceProfile::appFilesPrefsPath("/data/app"), "/data/app/files/preferences.txt");
    EXPECT_EQ(DeviceProfile::appFilesPrefsPath("/data/app/"), "/data/app/files/preferences.txt");
}
