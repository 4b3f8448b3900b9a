#pragma once
// The GL context frames are drawn with: a window's (desktop runner) or an offscreen one made
// without any display (SDL's offscreen video driver over EGL, software GL), for headless runs
// with drawing, screenshots and tests. Desktop GL 3.3 core is tried first, then GLES 3.0
// (with VORRELLE_GLES=1 in the environment: GLES only, to check the phones' path).
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class GraphicsContext {
  public:
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // The context made last that still lives (null: none).
    static std::shared_ptr<GraphicsContext> current();
    // One offscreen context for the whole process, made on first call; null with a warning
    // when none can be made. Kept until the process ends.
    static std::shared_ptr<GraphicsContext> offscreen();
    // A context for a window that was made with SDL_WINDOW_OPENGL; it takes the window over
    // and destroys it with the context. Null with the reason in error.
    static std::shared_ptr<GraphicsContext> forWindow(SDL_Window* window, std::string& error);
    // Asks SDL for the attributes a window needs before it is made (depth buffer, double
    // buffering, the first profile to try).
    static void prepareWindowAttributes();

    bool isES() const { return es_; }
    bool isOffscreen() const { return offscreen_; }
    SDL_Window* window() const { return window_; }
    const std::string& description() const { return description_; }
    void makeCurrent();

  private:
    GraphicsContext() = default;
    static std::shared_ptr<GraphicsContext> create(SDL_Window* window, bool offscreen,
                                                   std::string& error);
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool es_ = false;
    bool offscreen_ = false;
    std::string description_;
};

}  // namespace engine
