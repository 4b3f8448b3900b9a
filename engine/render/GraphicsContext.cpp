/*
 * Creates OpenGL contexts on SDL windows and remembers the newest. Both forWindow() and
 * offscreen() go through create(), which tries desktop GL and then ES, makes the context current
 * and records it for current(). The framebuffer attributes have to be set through
 * prepareWindowAttributes() before the window is made. On success the returned object owns the
 * window and the context together.
 */
#include "engine/render/GraphicsContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace engine {
namespace {
// A weak pointer, so remembering a context does not keep it alive: current() gives null once its
// last owner lets go. There is one slot, which each successful create() overwrites.
std::weak_ptr<GraphicsContext>& latest() {
    static std::weak_ptr<GraphicsContext> w;
    return w;
}

void askCore() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
}
void askES() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}
}  // namespace

std::shared_ptr<GraphicsContext> GraphicsContext::current() {
    return latest().lock();
}

void GraphicsContext::prepareWindowAttributes() {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    askCore();
}

std::shared_ptr<GraphicsContext> GraphicsContext::create(SDL_Window* window, bool offscreen,
                                                         std::string& error) {
    // VORRELLE_GLES=1 goes straight to GLES, the phones' path, to check it on a desktop.
    const char* preferES = SDL_getenv("VORRELLE_GLES");
    const bool esFirst = preferES && std::string(preferES) == "1";
    SDL_GLContext ctx = nullptr;
    // This text stays in the error when VORRELLE_GLES is exactly "1", since core is then skipped
    // and not tried afterwards either.
    std::string coreError = "not tried";
    if (!esFirst) {
        // SDL's attributes are global and an earlier create() may have left them asking for ES, so
        // core is asked for again.
        askCore();
        ctx = SDL_GL_CreateContext(window);
        // Saved now because the ES attempt below can replace SDL's error text.
        if (!ctx) coreError = SDL_GetError();
    }
    bool es = false;
    if (!ctx) {
        askES();
        ctx = SDL_GL_CreateContext(window);
        es = true;
        if (!ctx) {
            error = "no OpenGL 3.3 core context (" + coreError +
                    ") and no OpenGL ES 3.0 context (" + SDL_GetError() + ")";
            // No object has taken the window over yet, so on failure it still belongs to the
            // caller; offscreen() destroys its own.
            return nullptr;
        }
    }
    std::shared_ptr<GraphicsContext> g(new GraphicsContext());
    g->window_ = window;
    g->context_ = ctx;
    g->es_ = es;
    g->offscreen_ = offscreen;
    // glGetString needs a current context, so this comes before the description is read.
    SDL_GL_MakeCurrent(window, ctx);
    const auto text = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    g->description_ = text(GL_VERSION) + ", " + text(GL_RENDERER);
    latest() = g;
    return g;
}

std::shared_ptr<GraphicsContext> GraphicsContext::forWindow(SDL_Window* window,
                                                            std::string& error) {
    return create(window, false, error);
}

std::shared_ptr<GraphicsContext> GraphicsContext::offscreen() {
    // Deliberately never freed: GL objects in caches may outlive everything else at exit.
    static auto* kept = new std::shared_ptr<GraphicsContext>();
    static bool tried = false;
    // One attempt per process: after a failure later calls return null at once, without repeating
    // the warning.
    if (*kept || tried) return *kept;
    tried = true;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // No display needed: EGL on Mesa's software rasteriser.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::warning("No offscreen drawing: SDL's offscreen video driver failed (",
                         SDL_GetError(), ")");
            return nullptr;
        }
    }
    prepareWindowAttributes();
    SDL_Window* w =
        SDL_CreateWindow("offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!w) {
        Log::warning("No offscreen drawing: no offscreen surface (", SDL_GetError(), ")");
        return nullptr;
    }
    std::string error;
    *kept = create(w, true, error);
    if (!*kept) {
        SDL_DestroyWindow(w);
        Log::warning("No offscreen drawing: ", error);
    } else {
        Log::info("Offscreen drawing with ", (*kept)->description());
    }
    return *kept;
}

void GraphicsContext::makeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

GraphicsContext::~GraphicsContext() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

}  // namespace engine
