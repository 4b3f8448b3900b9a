#include "engine/app/InputRecorder.h"

#include <cstdio>
#include <fstream>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

InputRecorder::InputRecorder(std::map<std::string, std::int32_t> prefs) : prefs_(std::move(prefs)) {
    listener_ = Input::Driver::addListener([this](const InputFeed& f) {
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
    for (; unstamped_ < events_.size(); ++unstamped_) events_[unstamped_].t = Time::unscaledTime();
}

bool InputRecorder::save(const std::string& path, std::string& error) const {
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text();
        out.flush();
        if (!out) {
            error = "cannot write the recording " + path;
            std::remove(tmp.c_str());
            return false;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = "cannot write the recording " + path;
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
