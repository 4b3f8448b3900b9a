// The desktop runner: an SDL window with a GL context, real frame times, and the devices
// (touch screen, mouse, keyboard, game controller) fed into the input model.
//
// Controller mapping: left stick → axes "Horizontal"/"Vertical", right stick → axes
// "LookX"/"LookY" (right and up positive), A B X Y → Key::PadA … Key::PadY (the user interface
// makes A a press of the highlighted menu button or a tap at the screen centre), start →
// Key::Start, back → Key::Escape (the device back key), d-pad → arrow keys.
//
// The mouse is captured (relative motion, no cursor) while the scene asks for it, the window
// has focus and the player has not let it go: Escape or losing focus lets it go, and a click
// in the window, or the scene ceasing to ask, ends that.
//
// A touch-only profile (a phone) keeps its screen's shape and density in a window scaled to
// fit the display; the input model drops all but touches, the left mouse button (finger 0)
// and the back key.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "engine/app/AppEvents.h"
#include "engine/app/Application.h"
#include "engine/app/Display.h"
#include "engine/app/Runtime.h"
#include "engine/app/desktop/OpenUrl.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/MainLoop.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Startup.h"

namespace engine {
namespace {


Key keyFor(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_F11:
            return Key::F11;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        default:
            break;
    }
    // Letters and digits, for bindings the player chooses.
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return keyFromName(std::string(1, static_cast<char>('A' + (s - SDL_SCANCODE_A))));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return keyFromName(std::string(1, static_cast<char>('1' + (s - SDL_SCANCODE_1))));
    if (s == SDL_SCANCODE_0) return Key::Num0;
    return Key::Unknown;
}

Key keyFor(SDL_GameControllerButton b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_START:
            return Key::Start;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Key::Escape;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X:
            return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::PadY;
        default:
            return Key::Unknown;
    }
}

float stickPart(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// Xlib's own answer to an error is to print it and end the process there, mid-frame. A window
// destroyed under the game (its X window gone) ends the run with a clear line instead; a lost
// connection to the display, after which nothing can be drawn, ends it at once with one. The
// calls go through the library SDL has loaded, so the game does not link it itself.
namespace xerrors {
std::atomic<bool> lost{false};
#if defined(SDL_VIDEO_DRIVER_X11)
std::atomic<unsigned long> watched{0};  // the X window of the game's window
std::atomic<int> reported{0};

int onError(::Display*, XErrorEvent* e) {
    if (e->resourceid == watched.load() && (e->error_code == BadWindow || e->error_code == BadDrawable))
        lost = true;
    else if (reported.fetch_add(1) < 3)
        Log::warning("X error ", static_cast<int>(e->error_code), " (request ",
                     static_cast<int>(e->request_code), ") ignored");
    return 0;
}

int onIOError(::Display*) {
    static const char line[] =
        "error: the connection to the display was lost; the game ends (progress is saved as it "
        "is made)\n";
    if (::write(STDERR_FILENO, line, sizeof line - 1) < 0) {
    }
    ::_exit(1);
}

void catchFor(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    void* lib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!lib) return;
    watched = static_cast<unsigned long>(info.info.x11.window);
    using SetError = XErrorHandler (*)(XErrorHandler);
    using SetIOError = XIOErrorHandler (*)(XIOErrorHandler);
    if (auto set = reinterpret_cast<SetError>(::dlsym(lib, "XSetErrorHandler"))) set(onError);
    if (auto set = reinterpret_cast<SetIOError>(::dlsym(lib, "XSetIOErrorHandler"))) set(onIOError);
    ::dlclose(lib);  // still loaded: SDL holds it
}
#else
void catchFor(SDL_Window*) {}  // no X display here (a browser's SDL)
#endif
}  // namespace xerrors

class Desktop {
  public:
    Desktop(Runtime& rt, const CommandLine& cmd) : rt_(rt), cmd_(cmd), shots_(cmd.screenshots) {}
    bool open(const AppInfo& info);
    // Runs the frames, then finished(); in a browser this returns before the first frame.
    void run(std::function<void()> perFrame, std::function<void()> finished);
    void close();

  private:
    bool frame(double freq, const std::function<void()>& perFrame);
    void handle(const SDL_Event& e);
    void updateSize();
    void applySwapInterval();
    Vec2 windowToPixels(float x, float y) const;
    int fingerFor(SDL_FingerID id, bool make);
    void releaseEverything();
    void releaseSticks();
    void setPaused(bool p);
    void updateCapture();

    Runtime& rt_;
    const CommandLine& cmd_;
    std::shared_ptr<GraphicsContext> context_;
    Renderer* renderer_ = nullptr;
    SDL_Window* window_ = nullptr;
    ScreenshotSchedule shots_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    Vec2 sticks_[2] = {Vec2(0), Vec2(0)};  // raw, up positive
    std::map<SDL_FingerID, int> fingers_;
    int winW_ = 1, winH_ = 1, pixW_ = 1, pixH_ = 1;
    bool mouseDown_ = false;
    bool captured_ = false, letGo_ = false;
    bool quit_ = false;
    bool minimised_ = false, focused_ = true;
    int appliedVSync_ = -1;
    bool vsyncWorks_ = false;
    Uint64 last_ = 0;
    float dt_ = 0;
};

// Tells whether the user chose a video driver through the environment; an empty variable counts as
// unset.
bool explicitDriver() {
    const char* v = SDL_getenv("SDL_VIDEODRIVER");
    return v && *v;
}

bool Desktop::open(const AppInfo& info) {
    // Touches and mouse are told apart here; SDL must not make one from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL falls back to drivers without a screen; that is no display unless asked for.
    if ((driver == "offscreen" || driver == "dummy") && !explicitDriver()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::warning("No game controllers: ", SDL_GetError());
    GraphicsContext::prepareWindowAttributes();
    const RuntimeOptions& o = rt_.options();
    int w = o.width, h = o.height;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.keepShape) {
        // A device's screen: the same shape, as large as the display holds.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            const double fit = std::min({1.0, static_cast<double>(usable.w) / w,
                                         static_cast<double>(usable.h) / h});
            w = std::max(1, static_cast<int>(w * fit));
            h = std::max(1, static_cast<int>(h * fit));
        }
    } else {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    window_ = SDL_CreateWindow(info.name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               w, h, flags);
    if (!window_) {
        Log::warning("No window: ", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    std::string error;
    context_ = GraphicsContext::forWindow(window_, error);
    if (!context_) {
        Log::warning("No GL context for the window: ", error);
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    renderer_ = Renderer::attach(rt_);
    xerrors::catchFor(window_);
    updateSize();
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0)
        Display::setRefreshRate(mode.refresh_rate);
    applySwapInterval();
    detail::setUrlOpening(true);
    Log::info("Window ", pixW_, "x", pixH_, " (", driver, "), ", context_->description(), ", ",
              Display::refreshRate(), " Hz");
    return true;
}

void Desktop::updateSize() {
    SDL_GetWindowSize(window_, &winW_, &winH_);
    SDL_GL_GetDrawableSize(window_, &pixW_, &pixH_);
    winW_ = std::max(1, winW_);
    winH_ = std::max(1, winH_);
    pixW_ = std::max(1, pixW_);
    pixH_ = std::max(1, pixH_);
    Screen::setSize(pixW_, pixH_);
    if (rt_.options().dpi > 0) {
        // A device's density, for its screen shown at the window's size.
        Screen::setDpi(rt_.options().dpi * static_cast<float>(pixW_) /
                       static_cast<float>(std::max(1, rt_.options().width)));
        return;
    }
    float ddpi = 0;
    if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(window_)), &ddpi, nullptr,
                          nullptr) == 0 &&
        ddpi > 0)
        Screen::setDpi(ddpi);
}

// Cheap enough for every frame, as SDL is called only when the wanted count changes. A refused
// interval is therefore not retried until the count changes again.
void Desktop::applySwapInterval() {
    const int want = Display::vSyncCount();
    if (want == appliedVSync_) return;
    appliedVSync_ = want;
    vsyncWorks_ = SDL_GL_SetSwapInterval(want) == 0 && want > 0;
}

// With a 1280x720 window over 2560x1440 pixels, the point (100, 50) becomes (200, 1440 - 100) =
// (200, 1340).
Vec2 Desktop::windowToPixels(float x, float y) const {
    // Mouse positions come in window points, top-down; the game wants pixels from the bottom.
    const float sx = static_cast<float>(pixW_) / static_cast<float>(winW_);
    const float sy = static_cast<float>(pixH_) / static_cast<float>(winH_);
    return Vec2(x * sx, static_cast<float>(pixH_) - y * sy);
}

// Returns the game's number for an SDL finger. An unknown finger gets a new number if make is set,
// else -1. With fingers 1 and 2 down, lifting 1 frees it, and the next finger to land is 1 again.
int Desktop::fingerFor(SDL_FingerID id, bool make) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!make) return -1;
    // The lowest free number, as a phone would count fingers.
    int n = 1;
    // Tries 1, 2, 3 and so on; the break leaves n on the first number not in use.
    for (bool used = true; used; ++n) {
        used = false;
        for (auto& [k, v] : fingers_) used = used || v == n;
        if (!used) break;
    }
    fingers_[id] = n;
    return n;
}

void Desktop::releaseEverything() {
    for (int k = 1; k < static_cast<int>(Key::Count); ++k)
        Input::Driver::key(static_cast<Key>(k), false);
    for (int b = 0; b < 3; ++b) Input::Driver::mouseButton(b, false);
    if (mouseDown_) Input::Driver::touchCancel(0);
    for (auto& [id, n] : fingers_) Input::Driver::touchCancel(n);
    mouseDown_ = false;
    fingers_.clear();
    releaseSticks();
}

void Desktop::releaseSticks() {
    for (int i = 0; i < 2; ++i) {
        sticks_[i] = Vec2(0);
        Input::Driver::setControllerStick(i, Vec2(0));
    }
}

void Desktop::updateCapture() {
    const bool requested = Input::cursorCaptureRequested();
    if (!requested) letGo_ = false;  // the next request captures again
    const bool want = requested && focused_ && !minimised_ && !letGo_;
    if (want == captured_) return;
    captured_ = want;
    if (mouseDown_) {
        Input::Driver::touchCancel(0);
        mouseDown_ = false;
    }
    // Some video drivers have no relative mode; the motion events carry relative movement anyway.
    if (SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE) != 0 && want)
        Log::info("Mouse capture: ", SDL_GetError());
    Input::Driver::setCursorCaptured(want);
}

void Desktop::setPaused(bool p) {
    // Input is let go before the game hears of the pause, so its handlers run after the release.
    if (p) releaseEverything();  // keys let go while away would stay down
    AppEvents::notifyPause(p);
}

void Desktop::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    updateSize();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimised_ = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused_ = false;
                    letGo_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused_ = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                default:
                    break;
            }
            if (AppEvents::paused() != (minimised_ || !focused_))
                setPaused(minimised_ || !focused_);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            const Key k = keyFor(e.key.keysym.scancode);
            Input::Driver::key(k, down);
            Input::Driver::noteDevice(Input::Device::KeyboardMouse);
            if (k == Key::Escape && down && captured_) letGo_ = true;
            if (k == Key::F11 && down && !rt_.options().keepShape) {
                const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                updateSize();
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::Driver::noteDevice(Input::Device::KeyboardMouse);
            if (captured_) {
                const float sx = static_cast<float>(pixW_) / static_cast<float>(winW_);
                const float sy = static_cast<float>(pixH_) / static_cast<float>(winH_);
                Input::Driver::mouseMotion(Vec2(static_cast<float>(e.motion.xrel) * sx,
                                                -static_cast<float>(e.motion.yrel) * sy));
                break;
            }
            const Vec2 p =
                windowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            Input::Driver::mouseMove(p);
            if (mouseDown_) Input::Driver::touchMove(0, p);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                          : e.button.button == SDL_BUTTON_RIGHT  ? 1
                          : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                 : -1;
            if (b < 0) break;
            Input::Driver::noteDevice(Input::Device::KeyboardMouse);
            if (!captured_ && down && b == 0 && letGo_ && Input::cursorCaptureRequested()) {
                letGo_ = false;  // this click takes the mouse back and does nothing else
                break;
            }
            if (captured_) {  // the user interface makes a click a tap at the centre
                Input::Driver::mouseButton(b, down);
                break;
            }
            const Vec2 p =
                windowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            Input::Driver::mouseMove(p);
            Input::Driver::mouseButton(b, down);
            // The left button is finger 0.
            if (b == 0 && down && !mouseDown_) Input::Driver::touchDown(0, p);
            if (b == 0 && !down && mouseDown_) Input::Driver::touchUp(0, p);
            if (b == 0) mouseDown_ = down;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Normalised to the window, top-down.
            const Vec2 p(e.tfinger.x * static_cast<float>(pixW_),
                         (1.0f - e.tfinger.y) * static_cast<float>(pixH_));
            const int n = fingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (n < 0) break;
            Input::Driver::noteDevice(Input::Device::Touch);
            if (e.type == SDL_FINGERDOWN) Input::Driver::touchDown(n, p);
            if (e.type == SDL_FINGERMOTION) Input::Driver::touchMove(n, p);
            if (e.type == SDL_FINGERUP) {
                Input::Driver::touchUp(n, p);
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                Log::info("Game controller: ",
                          SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                releaseSticks();
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = stickPart(e.caxis.value);
            int which = -1;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    sticks_[which = 0].x = v;
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    sticks_[which = 0].y = -v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    sticks_[which = 1].x = v;
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    sticks_[which = 1].y = -v;
                    break;
                default:
                    break;
            }
            // Both parts of a stick go in together: the dead zone is round.
            if (which >= 0) Input::Driver::setControllerStick(which, sticks_[which]);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            const auto button = static_cast<SDL_GameControllerButton>(e.cbutton.button);
            Input::Driver::noteDevice(Input::Device::Controller);
            Input::Driver::key(keyFor(button), down);
            break;
        }
        default:
            break;
    }
}

void Desktop::run(std::function<void()> perFrame, std::function<void()> finished) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = SDL_GetPerformanceCounter();
    dt_ = rt_.frameTime();
    platform::runFrames(
        [this, freq, perFrame = std::move(perFrame)] { return frame(freq, perFrame); },
        [this, finished = std::move(finished)] {
            shots_.runEnded();
            finished();
        });
}

bool Desktop::frame(double freq, const std::function<void()>& perFrame) {
    auto timeUp = [&] { return cmd_.seconds && Time::unscaledTime() + 1e-9 >= *cmd_.seconds; };
    if (quit_ || rt_.quitRequested() || timeUp()) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (xerrors::lost) {
        std::fprintf(stderr, "error: the game's window was destroyed; the game ends\n");
        return false;
    }
    if (quit_) return false;
    // The platform let the pointer go (a browser on Escape): as if the player had.
    if (platform::pointerCaptureLost() && captured_) letGo_ = true;
    applySwapInterval();
    updateCapture();
    rt_.step(dt_);
    if (renderer_) {
        renderer_->present();
        shots_.frameDone(*renderer_);
    }
    SDL_GL_SwapWindow(window_);
    if (renderer_) renderer_->frameSubmitted();
    perFrame();

    // Pace the frames where vertical sync does not (or should not) do it, and the platform
    // does not.
    const int target = Display::targetFrameRate();
    const int cap = platform::pacesFrames() ? 0
                    : minimised_            ? 30
                    : target > 0            ? target
                    : vsyncWorks_           ? 0
                                            : Display::refreshRate();
    if (cap > 0) {
        const double due = 1.0 / cap;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - last_) / freq;
        if (spent < due) SDL_Delay(static_cast<Uint32>((due - spent) * 1000.0));
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    dt_ = static_cast<float>(static_cast<double>(now - last_) / freq);
    last_ = now;
    return true;
}

void Desktop::close() {
    detail::setUrlOpening(false);
    if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    // The window goes with its context, once the renderer that draws into it is gone.
    if (window_) SDL_HideWindow(window_);
    context_.reset();
}

}  // namespace

ENGINE_STARTUP(DesktopRunner) {
    setDesktopRunner([](Runtime& rt, const CommandLine& cmd, const AppInfo& info,
                        std::function<void()> perFrame, std::function<void()> finished) {
        // Kept by the run's own end: in a browser the frames outlive this call.
        auto desktop = std::make_shared<Desktop>(rt, cmd);
        if (!desktop->open(info)) return false;
        desktop->run(std::move(perFrame), [desktop, finished = std::move(finished)] {
            desktop->close();
            finished();
        });
        return true;
    });
}
}  // namespace engine
