#pragma once
// PNG screenshots of the drawn frame, and the --screenshot FILE --at SECONDS schedule that
// the desktop runner and headless drawing runs share.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"

namespace engine {

class Renderer;

// rgba: rows from the bottom up, as GL reads them. False (and a warning) when it fails.
bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

class ScreenshotSchedule {
  public:
    explicit ScreenshotSchedule(std::vector<Screenshot> shots);
    // After a frame has been presented: saves every shot whose time (unscaled) has come.
    void frameDone(Renderer& renderer);
    // Warns about shots the run ended before.
    void runEnded();
    bool pending() const;
    // True once a shot could not be written.
    bool failed() const { return failed_; }

  private:
    std::vector<Screenshot> shots_;
    std::vector<bool> taken_;
    bool failed_ = false;
};

}  // namespace engine
