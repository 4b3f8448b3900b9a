#pragma once
// Application-level events from the platform: the game pauses when the window loses focus or
// is minimised (on a phone: when the app goes to the background), and resumes after.
#include <functional>

namespace engine {

class AppEvents {
  public:
    using PauseListener = std::function<void(bool paused)>;
    // Returns an id for removeListener.
    static int onPause(PauseListener listener);
    static void removeListener(int id);
    static bool paused();

    // Called by the runner; listeners hear only real changes.
    static void notifyPause(bool paused);
};

}  // namespace engine
