/*
 * Listens to the input driver and collects what it reports as script events, which are written out
 * as JSON at the end. Events arrive without a time; the per-frame call then stamps all that have
 * gathered since the previous one, with unstamped_ marking where they begin. Building the text
 * adds the current time as the run's length, and saving puts that text into a file.
 */
#include "engine/app/InputRecorder.h"


#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Files.h"

namespace engine {

InputRecorder::InputRecorder(std::map<std::string, std::int32_t> prefs, RunSettings run)
    : prefs_(std::move(prefs)), run_(std::move(run)) {
    // The callback holds this, so the object must stay at one address and the destructor has to
    // remove the listener before the members go away.
    listener_ = Input::Driver::addListener([this](const InputFeed& f) {
        // A frame's mouse movements add up to one (a window delivers dozens a frame).
        if (f.kind == InputFeed::MouseMotion && events_.size() > unstamped_ &&
            events_.back().kind == InputEvent::MouseMotion) {
            events_.back().position += f.position;
            return;
        }
        InputEvent e{};
        e.finger = f.finger;
        e.position = f.position;
        switch (f.kind) {
            case InputFeed::TouchDown:
                e.kind = InputEvent::TouchDown;
                break;
            case InputFeed::TouchMove:
                e.kind = InputEvent::TouchMove;
                break;
            case InputFeed::TouchUp:
                e.kind = InputEvent::TouchUp;
                break;
            case InputFeed::TouchCancel:
                e.kind = InputEvent::TouchCancel;
                break;
            case InputFeed::KeyChange:
                e.kind = f.down ? InputEvent::KeyDown : InputEvent::KeyUp;
                e.key = static_cast<int>(f.key);
                break;
            case InputFeed::MouseButton:
                e.kind = f.down ? InputEvent::MouseDown : InputEvent::MouseUp;
                // InputEvent has no field of its own for the button, so finger carries it; the
                // device and the cursor state below use it the same way. The script writer reads
                // them back from there.
                e.finger = f.button;
                break;
            case InputFeed::MouseMove:
                e.kind = InputEvent::MouseMove;
                break;
            case InputFeed::MouseMotion:
                e.kind = InputEvent::MouseMotion;
                break;
            case InputFeed::Device:
                e.kind = InputEvent::DeviceUsed;
                e.finger = f.button;
                break;
            case InputFeed::CursorCapture:
                e.kind = InputEvent::Cursor;
                e.finger = f.down;
                break;
            case InputFeed::Axis:
                e.kind = InputEvent::Axis;
                e.path = f.axis;
                e.value = f.value;
                break;
        }
        events_.push_back(e);
    });
}

InputRecorder::~InputRecorder() {
    Input::Driver::removeListener(listener_);
}

void InputRecorder::frame() {
    // The index only moves forward, so a stamped event keeps its time, and a repeated call with
    // nothing new changes nothing.
    for (; unstamped_ < events_.size(); ++unstamped_) events_[unstamped_].t = Time::unscaledTime();
}

std::string InputRecorder::text() const {
    // The length goes into a copy, so run_ stays as it was given and each call takes the time
    // afresh.
    RunSettings run = run_;
    run.seconds = Time::unscaledTime();
    return InputScript::write(events_, prefs_, run);
}

bool InputRecorder::save(const std::string& path, std::string& error) const {
    std::string reason;
    const std::string script = text();
    // Too large a script is still saved, so the recording is not lost; the shift turns bytes into
    // MiB for the message.
    if (script.size() > InputScript::kMaxBytes)
        Log::warning("the recording ", path, " is larger than --input reads (",
                     InputScript::kMaxBytes >> 20, " MiB); it is written all the same");
    if (!platform::replaceFile(path, script, reason)) {
        error = "cannot write the recording " + path + ": " + reason + "; any earlier file is left as it was";
        return false;
    }
    return true;
}

}  // namespace engine
