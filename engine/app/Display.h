#pragma once
// The display the game shows on: its refresh rate, and how the runner paces frames. A target
// frame rate of -1 means "as fast as vertical synchronisation allows"; a vertical-sync count
// of 0 switches synchronisation off, 1 waits for every refresh. Headless runs keep the values
// as plain data.
namespace engine {

class Display {
  public:
    static int refreshRate();  // Hz; 60 when unknown
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);  // -1 or 1 and up; 0 is taken as -1
    static int vSyncCount();
    static void setVSyncCount(int count);  // 0 or 1; others are clamped

    // Set by the runner.
    static void setRefreshRate(int hz);
};

}  // namespace engine
