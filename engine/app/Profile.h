#pragma once
// The kind of device a run stands for. "desktop", the default, takes the window's size and the
// display's density. "phone" runs as an Android phone held in landscape: 2400 × 1080 pixels at
// 420 dpi whether headless or in a window (a window keeps that shape, scaled down to fit the
// display), touch only (Input::setTouchOnly; in a window the left mouse button is finger 0),
// the 3D view at the render scale the renderer picks to hold the frame rate, and the
// preference file in the app's own files folder, as an Android app keeps it.
#include <string>

namespace engine {

struct RuntimeOptions;

struct DeviceProfile {
    std::string name;
    int width = 0, height = 0;  // 0: the run's own size
    float dpi = 0;              // 0: the display's own
    bool touchOnly = false;
    bool keepShape = false;        // a window keeps the profile's aspect and is not resized
    bool autoRenderScale = false;  // also when headless
    bool appFilesPrefs = false;    // the preference file in the app's files folder

    // The smallest control a finger hits reliably.
    static constexpr float kMinTouchTargetMm = 9.0f;

    // Null for a name that is no profile.
    static const DeviceProfile* find(const std::string& name);
    static const DeviceProfile& desktop();
    static const char* names();  // "desktop|phone", for messages

    // A length in millimetres as pixels at this profile's density (0 without one).
    float pixels(float mm) const { return mm * dpi / 25.4f; }
    float minTouchTargetPixels() const { return pixels(kMinTouchTargetMm); }

    // Gives a run this device's screen, input and render scale.
    void applyTo(RuntimeOptions& options) const;

    // The preference file inside an app data folder: "DIR/files/preferences.txt", where an
    // Android app keeps its private files.
    static std::string appFilesPrefsPath(const std::string& appDataDir);
};

}  // namespace engine
