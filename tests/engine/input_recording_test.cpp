// Input recordings: every kind of input fed to the game comes back from its script in the same
// frame and order, and a broken script is refused with a message that names the event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/InputRecorder.h"
#include "engine/app/InputScript.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// One line per fed event, with the frame it was fed in.
struct Heard {
    std::vector<std::string> lines;
    // The listener holds this object's address, so a Heard must stay where it was made. The lines
    // are declared first and so exist before any event can arrive.
    int id = Input::Driver::addListener([this](const InputFeed& f) {
        lines.push_back(std::to_string(Time::frameCount()) + " " + std::to_string(f.kind) + " " +
                        std::to_string(f.finger) + " " + std::to_string(f.position.x) + "," +
                        std::to_string(f.position.y) + " " + keyName(f.key) + " " +
                        std::to_string(f.button) + " " + std::to_string(f.down) + " " + f.axis +
                        " " + std::to_string(f.value));
    });
    // Without this the driver would go on calling into an object that is gone.
    ~Heard() { Input::Driver::removeListener(id); }
};

// Feeds a little of everything over a few frames, at the start of each frame as a frame hook
// (a driver or a script) does.
void feedFrame(int frame) {
    // Frames 0, 4 and 6 feed nothing, so a replay that closed up the gaps would show in the frame
    // numbers. The fractions, such as 130.125 and -0.75, are exact in binary and so can be
    // compared as text.
    switch (frame) {
        case 1:
            Input::Driver::touchDown(0, Vec2(100.25f, 200.5f));
            break;
        case 2:
            Input::Driver::touchMove(0, Vec2(130.125f, 201.0f));
            Input::Driver::key(Key::W, true);
            Input::Driver::noteDevice(Input::Device::KeyboardMouse);
            break;
        case 3:
            Input::Driver::touchUp(0, Vec2(131, 202));
            // Finger 4 goes down in the frame in which finger 0 lifts, which makes the order
            // within a frame matter.
            Input::Driver::touchDown(4, Vec2(5, 6));
            Input::Driver::mouseMove(Vec2(640.5f, 360));
            Input::Driver::mouseButton(1, true);
            Input::Driver::mouseMotion(Vec2(-3.5f, 2));
            Input::Driver::setCursorCaptured(true);
            break;
        case 5:
            Input::Driver::touchCancel(4);
            Input::Driver::key(Key::W, false);
            Input::Driver::mouseButton(1, false);
            Input::Driver::setControllerAxis("LookX", -0.75f);
            Input::Driver::setCursorCaptured(false);
            Input::Driver::noteDevice(Input::Device::Controller);
            break;
        default:
            break;
    }
}

}  // namespace

TEST(InputRecording, EveryKindOfInputReplaysInItsFrameAndOrderFromTheStoreItBeganWith) {
    std::string text;
    std::vector<std::string> original;
    {
        Runtime rt;
        // Set before the recorder is made, as the recorder is given the store's values at that
        // moment.
        Prefs::setInt("GDPRoption", 1);
        InputRecorder recorder(Prefs::store().values());
        int frame = 0;
        // The feeding hook is added ahead of the recording one, so that a frame's input is there
        // when recorder.frame() is called.
        rt.addFrameHook([&] { feedFrame(frame++); });
        rt.addFrameHook([&] { recorder.frame(); });
        Heard heard;
        // Seven steps reach past frame 5, the last that feeds anything.
        for (int i = 0; i < 7; ++i) rt.step();
        original = heard.lines;
        text = recorder.text();
    }
    // Feeding gives 1 + 3 + 6 + 6 events. Without this count, two empty lists would compare as
    // equal further down.
    ASSERT_EQ(original.size(), 16u);

    // The first Runtime ended with its block, so the replay starts with a new one and nothing but
    // the recorded text.
    Runtime rt;
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, "recording", error)) << error;
    ASSERT_TRUE(script.prefs());
    EXPECT_EQ(script.prefs()->at("GDPRoption"), 1);
    rt.addFrameHook([&] { script.deliver(rt); });
    Heard heard;
    for (int i = 0; i < 7; ++i) rt.step();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(heard.lines, original) << text;
}

// Events are numbered from 0. An empty message marks a case that must parse: a touch cancel needs
// no position.
TEST(InputRecording, BrokenEventsAreRefusedWithTheirNumber) {
    const struct {
        const char* event;
        const char* message;
    } cases[] = {
        {R"({"t": 1, "touch": "cancel"})", ""},
        {R"({"t": 1, "touch": "lift", "x": 1, "y": 1})",
         R"(event 0: "touch" must be "down", "move", "up" or "cancel")"},
        {R"({"t": 1, "mouse": "motion", "x": 1})",
         R"(event 0: a mouse motion needs pixels "x" and "y")"},
        {R"({"t": 1, "mouse": "down", "button": 3})",
         R"(event 0: "button" must be 0 (left), 1 (right) or 2 (middle))"},
        {R"({"t": 1, "axis": "LookX", "value": 1.5})",
         R"(event 0: an axis needs its name and a "value" from -1 to 1)"},
        {R"({"t": 1, "device": "pen"})",
         R"(event 0: "device" must be "touch", "keyboard" or "controller")"},
        {R"({"t": 1, "cursor": "grabbed"})", R"(event 0: "cursor" must be "captured" or "free")"},
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        const bool ok =
            script.parse(std::string("{\"events\": [") + c.event + "]}", "s.json", error);
        EXPECT_EQ(ok, std::string(c.message).empty()) << c.event;
        if (!ok) {
            // The whole message is compared, with the script's name in front.
            EXPECT_EQ(error, std::string("s.json: ") + c.message) << c.event;
        }
    }
    InputScript script;
    std::string error;
    // A fault in the preferences is reported by key, since no event is involved.
    EXPECT_FALSE(script.parse(R"({"prefs": {"stcPoints": 1.5}, "events": []})", "s.json", error));
    EXPECT_EQ(error, R"(s.json: prefs: "stcPoints" must be a 32-bit whole number)");
}

// Movements add up only while no other event comes between them. Frame 1 gives one event of 50 *
// (1.5, -0.5) = (75, -25); frame 2 gives three, because the click parts its two movements.
TEST(InputRecording, AFramesMouseMovementsAreOneEventAndTheReplaySeesTheSameSum) {
    Runtime rt;
    InputRecorder recorder({});
    rt.addFrameHook([&] {
        if (Time::frameCount() == 1)
            for (int i = 0; i < 50; ++i) Input::Driver::mouseMotion(Vec2(1.5f, -0.5f));
        if (Time::frameCount() == 2) {
            Input::Driver::mouseMotion(Vec2(2, 0));
            Input::Driver::mouseButton(0, true);  // a click between two movements keeps its place
            Input::Driver::mouseMotion(Vec2(0, 3));
        }
        recorder.frame();
    });
    // Four frames, 0 to 3, take in both frames that feed the mouse.
    rt.runFor(4 * rt.frameTime());
    std::vector<std::pair<int, Vec2>> kinds;
    for (const auto& e : recorder.events()) kinds.emplace_back(e.kind, e.position);
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds[0].first, InputEvent::MouseMotion);
    EXPECT_EQ(kinds[0].second, Vec2(75, -25));
    EXPECT_EQ(kinds[1].second, Vec2(2, 0));
    EXPECT_EQ(kinds[2].first, InputEvent::MouseDown);
    EXPECT_EQ(kinds[3].second, Vec2(0, 3));
}

TEST(InputRecording, PreferenceKeysThatAreNotUtf8NeverCostTheRecording) {
    LogCapture log;
    // The warning is expected, so it is kept off the console while write() runs; the capture still
    // counts it.
    Log::setEchoToStderr(false);
    // The length of 5 takes in the three letters and two bytes that can never occur in UTF-8.
    const std::string text = InputScript::write({}, {{"ok", 1}, {std::string("bad\xff\xfe", 5), 2}});
    Log::setEchoToStderr(true);
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, "recording", error)) << error;
    ASSERT_TRUE(script.prefs());
    EXPECT_EQ(script.prefs()->at("ok"), 1);
    EXPECT_EQ(script.prefs()->size(), 2u) << "the bad key is kept, its bad bytes replaced";
    EXPECT_EQ(log.warningCount(), 1);
}
