/*
 * Builds two fixed device descriptions and copies one into a run's options. find() maps a name to
 * a description that lives until the program ends, so callers may keep the pointer.
 */
#include "engine/app/Profile.h"

#include "engine/app/Runtime.h"

namespace engine {
namespace {
DeviceProfile makeDesktop() {
    DeviceProfile p;
    p.name = "desktop";
    return p;
}
DeviceProfile makePhone() {
    DeviceProfile p;
    p.name = "phone";
    p.width = 2400;
    p.height = 1080;
    p.dpi = 420;
    p.touchOnly = true;
    p.keepShape = true;
    p.autoRenderScale = true;
    p.appFilesPrefs = true;
    return p;
}
}  // namespace

const DeviceProfile& DeviceProfile::desktop() {
    static const DeviceProfile p = makeDesktop();
    return p;
}

const DeviceProfile* DeviceProfile::find(const std::string& name) {
    static const DeviceProfile phone = makePhone();
    if (name == "desktop") return &desktop();
    if (name == "phone") return &phone;
    return nullptr;
}

const char* DeviceProfile::names() { return "desktop|phone"; }

void DeviceProfile::applyTo(RuntimeOptions& o) const {
    // The desktop profile leaves both sizes 0, so the run's own size stays, while dpi, touchOnly
    // and keepShape are overwritten even by zero or false.
    if (width > 0 && height > 0) {
        o.width = width;
        o.height = height;
    }
    o.dpi = dpi;
    o.touchOnly = touchOnly;
    o.keepShape = keepShape;
    if (autoRenderScale) o.autoRenderScale = true;
}

std::string DeviceProfile::appFilesPrefsPath(const std::string& appDataDir) {
    // An empty folder becomes ".", which gives "./files/preferences.txt" and keeps back() off an
    // empty string.
    std::string dir = appDataDir.empty() ? std::string(".") : appDataDir;
    if (dir.back() != '/') dir += '/';
    return dir + "files/preferences.txt";
}

}  // namespace engine
