/*
 * Encodes pixel rows as PNG files and takes a run's requested screenshots when their times come.
 * The presenter for offscreen runs owns a schedule of shots: each finished frame passes through
 * present, then the schedule, then frameSubmitted, and the schedule has the renderer save the
 * shots that are due. A failed save stays on record in the schedule, and the end of the run warns
 * about shots not yet taken.
 */
#include "engine/render/Screenshot.h"

#include "engine/app/Application.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Startup.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_SIMD
#include <stb/stb_image_write.h>

namespace engine {

bool writePng(const std::string& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    // The product is worked out in size_t, so large sides do not overflow int. A 2x2 picture needs
    // 16 bytes; a longer buffer is accepted and its tail ignored.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::warning("Screenshot ", path, ": no picture to write");
        return false;
    }
    // PNG rows run from the top.
    stbi_flip_vertically_on_write(1);
    // The whole PNG is gathered in memory first, so a failed encode returns before the file on
    // disk is touched.
    std::string png;
    const auto append = [](void* out, void* data, int size) {
        static_cast<std::string*>(out)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
    };
    std::string reason;
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        Log::warning("Screenshot ", path, " could not be encoded");
        return false;
    }
    if (!platform::replaceFile(path, png, reason)) {
        Log::warning("Screenshot ", path, " could not be written: ", reason,
                     "; any earlier file is left as it was");
        return false;
    }
    return true;
}

// taken_ gets its size from shots_, not from the moved-from parameter, which relies on shots_
// being declared first.
ScreenshotSchedule::ScreenshotSchedule(std::vector<Screenshot> shots)
    : shots_(std::move(shots)), taken_(shots_.size(), false) {}

void ScreenshotSchedule::frameDone(Renderer& renderer) {
    for (size_t i = 0; i < shots_.size(); ++i) {
        // The 1e-9 of slack absorbs rounding in the clock: at 1.9999999999 s a shot due at 2 s is
        // taken.
        if (taken_[i] || Time::unscaledTime() + 1e-9 < shots_[i].at) continue;
        // Marked before saving, so a shot that fails is not tried again on every later frame.
        taken_[i] = true;
        if (renderer.saveScreenshot(shots_[i].file))
            Log::info("screenshot ", shots_[i].file, " at ", Time::unscaledTime(), " s");
        else
            failed_ = true;
    }
}

void ScreenshotSchedule::runEnded() {
    for (size_t i = 0; i < shots_.size(); ++i)
        if (!taken_[i])
            Log::warning("screenshot ", shots_[i].file, " not taken: the run ended at ",
                         Time::unscaledTime(), " s, before ", shots_[i].at, " s");
}

bool ScreenshotSchedule::pending() const {
    for (bool t : taken_)
        if (!t) return true;
    return false;
}

namespace {
// Finishes the frames of headless runs that draw: the UI layer, then due screenshots.
class OffscreenPresenter : public FramePresenter {
  public:
    OffscreenPresenter(Renderer& r, const CommandLine& cmd)
        : renderer_(r), shots_(cmd.screenshots) {}
    void frameDone(Runtime&) override {
        renderer_.present();
        shots_.frameDone(renderer_);
        renderer_.frameSubmitted();
    }
    void runEnded() override { shots_.runEnded(); }
    bool failed() const override { return shots_.failed(); }

  private:
    Renderer& renderer_;
    ScreenshotSchedule shots_;
};

}  // namespace

ENGINE_STARTUP(OffscreenPresenter) {
    setOffscreenPresenter(
        [](Runtime& rt, const CommandLine& cmd) -> std::unique_ptr<FramePresenter> {
            Renderer* r = rt.world().module<Renderer>();
            if (!r) {
                Log::info("No GL context for offscreen drawing: frames are not drawn",
                          cmd.screenshots.empty() ? "" : " and no screenshot is taken");
                return nullptr;
            }
            // The presenter copies the shot list but only refers to the renderer, which must
            // outlive it.
            return std::make_unique<OffscreenPresenter>(*r, cmd);
        });
}

}  // namespace engine
