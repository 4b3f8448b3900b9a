/*
 * Gathers device events between frames and turns them into the per-frame state that game code
 * polls. The Driver calls put touches in a queue and key and button levels in the "next" arrays;
 * beginFrame then folds both into the current touches, held states and down/up edges, so those
 * stay constant until the next frame begins. Mouse position and controller axes skip this step and
 * are readable as soon as they are set. Everything lives in one file-level object, apart from the
 * screen size and dpi.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <map>

namespace engine {
namespace {
struct TouchEvent {
    enum Kind { Down, Move, Up, Cancel } kind;
    int finger;
    Vec2 position;
};

struct InputState {
    std::vector<Touch> touches;
    std::vector<TouchEvent> queued;
    std::array<bool, static_cast<size_t>(Key::Count)> keys{}, keysDown{}, keysUp{}, keysNext{};
    std::array<bool, 3> mouse{}, mouseDown{}, mouseUp{}, mouseNext{};
    Vec2 mouse_{0};
    std::map<std::string, float> controllerAxes;
};
InputState g;

int screenW = 1280, screenH = 720;
float screenDpi = 96.0f;

// Indexed by the Key value, so the names must stand in the enum's order; the assert below catches
// a wrong count but not two swapped names.
const char* const kKeyNames[] = {"Unknown", "Escape", "LeftShift", "RightShift", "W",  "A",     "S",   "D",  "Up",
                                 "Down",    "Left",   "Right",     "Space",      "Return", "Tab", "F11",  "Start"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));
}  // namespace

Key keyFromName(const std::string& name) {
    for (size_t i = 1; i < static_cast<size_t>(Key::Count); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return Key::Unknown;
}
const char* keyName(Key k) { return kKeyNames[static_cast<size_t>(k)]; }

const std::vector<Touch>& Input::touches() { return g.touches; }
bool Input::getKey(Key k) { return g.keys[static_cast<size_t>(k)]; }
bool Input::getKeyDown(Key k) { return g.keysDown[static_cast<size_t>(k)]; }
bool Input::getKeyUp(Key k) { return g.keysUp[static_cast<size_t>(k)]; }
bool Input::getMouseButton(int b) { return b >= 0 && b < 3 && g.mouse[static_cast<size_t>(b)]; }
bool Input::getMouseButtonDown(int b) { return b >= 0 && b < 3 && g.mouseDown[static_cast<size_t>(b)]; }
bool Input::getMouseButtonUp(int b) { return b >= 0 && b < 3 && g.mouseUp[static_cast<size_t>(b)]; }
Vec2 Input::mousePosition() { return g.mouse_; }

float Input::getAxis(const std::string& name) {
    // Opposite keys held together cancel out, and the controller's value is added on top: D with
    // the stick at 0.5 gives 1.5, clamped to 1. A name other than the two keyboard axes yields the
    // controller's value alone, or 0 if none was set.
    float v = 0;
    if (name == "Horizontal")
        v = (getKey(Key::D) || getKey(Key::Right) ? 1.0f : 0.0f) - (getKey(Key::A) || getKey(Key::Left) ? 1.0f : 0.0f);
    else if (name == "Vertical")
        v = (getKey(Key::W) || getKey(Key::Up) ? 1.0f : 0.0f) - (getKey(Key::S) || getKey(Key::Down) ? 1.0f : 0.0f);
    if (auto it = g.controllerAxes.find(name); it != g.controllerAxes.end()) v += it->second;
    return std::clamp(v, -1.0f, 1.0f);
}

void Input::Driver::reset() { g = InputState{}; }

void Input::Driver::beginFrame() {
    // Touches that ended last frame are gone; the others stand still unless events move them.
    g.touches.erase(std::remove_if(g.touches.begin(), g.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    g.touches.end());
    for (auto& t : g.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
    // Events held back for the next frame, and fingers whose touch began in this one. A Down, Move
    // and Up of one finger queued together become Began at the moved position now, and Ended one
    // frame later when the held Up is applied.
    std::vector<TouchEvent> later;
    std::vector<int> begun;
    for (const auto& e : g.queued) {
        auto it = std::find_if(g.touches.begin(), g.touches.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
        const bool begunNow = std::find(begun.begin(), begun.end(), e.finger) != begun.end();
        if (begunNow && (e.kind == TouchEvent::Up || e.kind == TouchEvent::Cancel || e.kind == TouchEvent::Down)) {
            later.push_back(e);  // one phase change per finger per frame
            continue;
        }
        // Once one event of a finger is held back, its later ones must wait too, or a Move would
        // overtake the Up queued before it.
        if (!later.empty() && std::any_of(later.begin(), later.end(), [&](auto& l) { return l.finger == e.finger; })) {
            later.push_back(e);
            continue;
        }
        switch (e.kind) {
            case TouchEvent::Down:
                // An Up followed by a Down in the same frame lands here as well, since the ended
                // touch stays in the list until the next beginFrame removes it.
                if (it != g.touches.end()) {
                    // A finger that goes down again without an up: end the old touch first.
                    it->phase = TouchPhase::Ended;
                    later.push_back(e);
                    break;
                }
                g.touches.push_back(Touch{e.finger, TouchPhase::Began, e.position, Vec2(0)});
                begun.push_back(e.finger);
                break;
            case TouchEvent::Move:
                if (it == g.touches.end() || it->phase == TouchPhase::Ended) break;
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                // A touch that moves in its first frame stays Began, so readers waiting for the
                // start still see it.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                break;
            case TouchEvent::Up:
            case TouchEvent::Cancel:
                if (it == g.touches.end()) break;
                it->deltaPosition += e.position - it->position;
                if (e.kind == TouchEvent::Up) it->position = e.position;
                it->phase = e.kind == TouchEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                break;
        }
    }
    // Held events go to the front of the queue, ahead of whatever arrives before the next frame.
    g.queued = std::move(later);
    for (size_t i = 0; i < g.keys.size(); ++i) {
        // The edges compare the new level with last frame's, so the held state has to be
        // overwritten last.
        g.keysDown[i] = g.keysNext[i] && !g.keys[i];
        g.keysUp[i] = !g.keysNext[i] && g.keys[i];
        g.keys[i] = g.keysNext[i];
    }
    for (size_t i = 0; i < g.mouse.size(); ++i) {
        g.mouseDown[i] = g.mouseNext[i] && !g.mouse[i];
        g.mouseUp[i] = !g.mouseNext[i] && g.mouse[i];
        g.mouse[i] = g.mouseNext[i];
    }
}

void Input::Driver::touchDown(int f, Vec2 p) { g.queued.push_back({TouchEvent::Down, f, p}); }
void Input::Driver::touchMove(int f, Vec2 p) { g.queued.push_back({TouchEvent::Move, f, p}); }
void Input::Driver::touchUp(int f, Vec2 p) { g.queued.push_back({TouchEvent::Up, f, p}); }
void Input::Driver::touchCancel(int f) { g.queued.push_back({TouchEvent::Cancel, f, Vec2(0)}); }
void Input::Driver::key(Key k, bool down) {
    if (k != Key::Unknown) g.keysNext[static_cast<size_t>(k)] = down;
}
void Input::Driver::mouseButton(int b, bool down) {
    if (b >= 0 && b < 3) g.mouseNext[static_cast<size_t>(b)] = down;
}
void Input::Driver::mouseMove(Vec2 p) { g.mouse_ = p; }
void Input::Driver::setControllerAxis(const std::string& name, float value) { g.controllerAxes[name] = value; }

int Screen::width() { return screenW; }
int Screen::height() { return screenH; }
float Screen::dpi() { return screenDpi; }
void Screen::setSize(int w, int h) {
    // At least 1 in both directions, so an aspect ratio or a division by the size cannot meet
    // zero.
    screenW = std::max(1, w);
    screenH = std::max(1, h);
}
void Screen::setDpi(float d) { screenDpi = d > 0 ? d : 96.0f; }

}  // namespace engine

