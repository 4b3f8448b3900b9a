#pragma once
// The input model that components read, fed by the device layer (desktop) or by an input
// script (headless runs). Events arriving between frames are applied at the start of the next
// frame; a touch that begins and ends within one frame is seen as began, then ended a frame
// later, so no tap is lost.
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
    Count
};
// "Escape", "LeftShift", "W", "Up", ... ; Key::Unknown for anything else.
Key keyFromName(const std::string& name);
const char* keyName(Key key);

class Input {
public:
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

    // "Horizontal" and "Vertical": keyboard (A/D, W/S, arrows) and controller stick, -1..1.
    static float getAxis(const std::string& name);

    // Fed by devices and scripts; applied at the next beginFrame.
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
        // Analogue axes from a game controller, added to the keyboard's.
        static void setControllerAxis(const std::string& name, float value);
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
