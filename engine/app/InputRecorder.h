#pragma once
// Records every input fed to the game (touches, keys, mouse, controller sticks) as an input
// script that --input plays back. Events take the time of the frame that applies them, so a
// run replayed at the same frame rate and seed receives them in the same frames. The mouse's
// movements within one frame are one event, as the frame applies them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/app/InputScript.h"

namespace engine {

class InputRecorder {
  public:
    // Starts listening; `prefs` is the store the run starts from and `run` how it was set up,
    // both written into the script (with the time the recording ended).
    explicit InputRecorder(std::map<std::string, std::int32_t> prefs, RunSettings run = {});
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Stamps the events fed since the last call with this frame's time; call once per frame,
    // after every source of input has fed the frame and before input is applied.
    void frame();
    const std::vector<InputEvent>& events() const { return events_; }
    std::string text() const;
    // Writes the script; false with a message when the file cannot be written.
    bool save(const std::string& path, std::string& error) const;

  private:
    std::map<std::string, std::int32_t> prefs_;
    RunSettings run_;
    std::vector<InputEvent> events_;
    size_t unstamped_ = 0;  // events_ from here on wait for their frame's time
    int listener_ = 0;
};

}  // namespace engine
