#pragma once
// The input model that components read, fed by the device layer (desktop) or by an input
// script (headless runs). Events arriving between frames are applied at the start of the next
// frame; a touch, key or mouse button that goes down and up within one frame is seen as down
// in that frame and up in the next, so no tap is lost.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};       // pixels from the lower-left corner
    Vec2 deltaPosition{0};  // movement since the last frame
};

// The numbers are kept in preference files (key bindings): new keys go at the end.
enum class Key {
    Unknown,
    Escape,  // the device back key
    LeftShift,
    RightShift,
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Space,
    Return,
    Tab,
    F11,
    Start,  // a game controller's start button
    B,
    C,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    T,
    U,
    V,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    LeftControl,
    RightControl,
    PadA,  // a game controller's south button
    PadB,  // east
    PadX,  // west
    PadY,  // north
    Count
};
// "Escape", "LeftShift", "W", "Up", ... ; Key::Unknown for anything else.
Key keyFromName(const std::string& name);
const char* keyName(Key key);

// What a player may bind a key to. The arrow keys always walk as well.
enum class InputAction { MoveForward, MoveBack, MoveLeft, MoveRight, Run, Interact, Count };

// One event as a device or script fed it in, for whoever listens (an input recorder; a demo
// that hands over to the person at their first touch).
struct InputFeed {
    enum Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        KeyChange,
        MouseButton,
        MouseMove,
        MouseMotion,  // position holds the movement
        Axis,
        Device,          // button holds the Input::Device
        CursorCapture,   // down: captured
    } kind = TouchDown;
    int finger = 0;
    Vec2 position{0};
    Key key = Key::Unknown;
    int button = 0;
    bool down = false;
    std::string axis;
    float value = 0;
};

class Input {
  public:
    // The key bound to an action: the source's answer (asked at each use), else W, S, A, D,
    // left Shift and E.
    static Key boundKey(InputAction action);
    static void setBindingSource(std::function<Key(InputAction)> source);
    // The bound key is held (for Run: either Shift key when Shift is bound; for movement: or
    // its arrow key).
    static bool getAction(InputAction action);
    static bool getActionDown(InputAction action);
    static bool getActionUp(InputAction action);

    static constexpr float kStickDeadZone = 0.2f;
    enum Stick { LeftStick = 0, RightStick = 1 };

    // Fingers down at once beyond this are ignored until one lifts: no screen has more, and
    // every touch costs each frame's routing.
    static constexpr int kMaxTouches = 20;
    static const std::vector<Touch>& touches();
    static int touchCount() { return static_cast<int>(touches().size()); }
    static const Touch& getTouch(int index) { return touches().at(static_cast<size_t>(index)); }

    static bool getKey(Key k);
    static bool getKeyDown(Key k);  // pressed this frame
    static bool getKeyUp(Key k);    // released this frame

    static bool getMouseButton(int button);  // 0 left, 1 right, 2 middle
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();
    // The mouse's own movement during the last frame, in pixels, right and up positive.
    static Vec2 mouseDelta();

    // The mouse captured by the window for looking (relative motion, no cursor). A scene asks
    // for it each frame it wants it; the device layer grants it while the window has focus and
    // the player has not let it go (Escape), and a click takes it back.
    static void requestCursorCapture() { captureRequestFrame_ = frame_; }
    static bool cursorCaptureRequested() {
        return captureAllowed_ && !touchOnly_ && captureRequestFrame_ + 1 >= frame_;
    }
    // While off, no request captures the cursor (a demo plays by touch and leaves the mouse free).
    static void allowCursorCapture(bool on) { captureAllowed_ = on; }

    // A touch-only device (a phone): as they are fed, keys other than the back key (Escape),
    // mouse movement, controller sticks and buttons are dropped, the cursor is never captured
    // and every device counts as touch. Mouse buttons still come through, as the touch
    // emulation of a desktop window feeds them alongside finger 0.
    static void setTouchOnly(bool on) { touchOnly_ = on; }
    static bool touchOnly() { return touchOnly_; }
    static bool cursorCaptured();

    // The kind of device the player used last; touch until something else is used.
    enum class Device { Touch, KeyboardMouse, Controller };
    static Device lastDevice();

    // "Horizontal" and "Vertical": the movement keys (bound keys and arrows) and the controller
    // stick, -1..1.
    static float getAxis(const std::string& name);
    // The controller's part of an axis alone (0 without a controller).
    static float controllerAxis(const std::string& name);

private:
    static inline long long frame_ = 0, captureRequestFrame_ = -10;
    static inline bool captureAllowed_ = true;
    static inline bool touchOnly_ = false;

public:

    // Fed by devices and scripts; applied at the next beginFrame. Positions are clamped to the
    // screen, a mouse movement to one screen's width, an axis to -1..1 (not a number: 0).
    struct Driver {
        static void reset();
        static void beginFrame();
        static void touchDown(int finger, Vec2 position);
        static void touchMove(int finger, Vec2 position);
        static void touchUp(int finger, Vec2 position);
        static void touchCancel(int finger);
        static void key(Key k, bool down);
        static void mouseButton(int button, bool down);
        static void mouseMove(Vec2 position);
        static void mouseMotion(Vec2 delta);  // right and up positive
        static void setCursorCaptured(bool captured);
        static void noteDevice(Device device);
        // Analogue axes from a game controller, added to the keyboard's.
        static void setControllerAxis(const std::string& name, float value);
        // A controller stick's raw position (each part -1..1, up positive) with a round dead
        // zone: inside kStickDeadZone it reads 0, beyond it the length is rescaled from 0 to 1.
        // The left stick feeds "Horizontal"/"Vertical", the right one "LookX"/"LookY".
        static void setControllerStick(int stick, Vec2 raw);
        // Listeners hear every event above as it is fed, in the order they were added; reset()
        // keeps them. addListener returns the id for removeListener.
        using Listener = std::function<void(const InputFeed&)>;
        static int addListener(Listener listener);
        static void removeListener(int id);
    };
};

// Size of the drawing surface in pixels; the runner keeps it current.
class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    static void setSize(int width, int height);
    static void setDpi(float dpi);
};

}  // namespace engine
