/*
 * Holds the frame pacing settings in three file-wide values; the setters bring each into range, so
 * the getters return them as they are.
 */
#include "engine/app/Display.h"

#include <algorithm>

namespace engine {
namespace {
int gRefresh = 60;
int gTarget = -1;
int gVSync = 1;
}  // namespace

int Display::refreshRate() {
    return gRefresh;
}
void Display::setRefreshRate(int hz) {
    gRefresh = hz > 0 ? hz : 60;
}
int Display::targetFrameRate() {
    return gTarget;
}
void Display::setTargetFrameRate(int fps) {
    gTarget = fps >= 1 ? fps : -1;
}
int Display::vSyncCount() {
    return gVSync;
}
void Display::setVSyncCount(int count) {
    gVSync = std::clamp(count, 0, 1);
}

}  // namespace engine
