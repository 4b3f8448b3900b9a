/*
 * Turns raw touch, key, mouse and controller reports into a state that stays steady for a frame.
 * The Driver functions bound each report, put it into the shared state g and pass it to the
 * listeners at once. Touches, keys and mouse buttons wait in queues, and mouse motion adds up,
 * until Driver::beginFrame() applies them, so it must run once per frame before game code asks.
 * The mouse position, cursor capture, device and controller axes change immediately. Actions and
 * axes are worked out on each query from key state, bindings and controller values.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace engine {
namespace {
// Waits in g.queued, in order of arrival, until beginFrame() applies it.
struct TouchEvent {
    enum Kind { Down, Move, Up, Cancel } kind;
    int finger;
    Vec2 position;
};

// A key or mouse button going down or up, applied at the next frame.
struct ButtonEvent {
    size_t index;
    bool down;
};

// State of N buttons: held lasts while a button is down, down and up are true for one frame only.
// The index is not checked here, so whoever queues an event must keep it below N.
template <size_t N>
struct Buttons {
    std::array<bool, N> held{}, down{}, up{};
    std::vector<ButtonEvent> queued;

    // Each button changes at most once per frame, so a press and release between two frames is
    // seen as a press in one frame and a release in the next.
    void apply() {
        down = {};
        up = {};
        std::array<bool, N> changed{};
        std::vector<ButtonEvent> later;
        // Press, release, press arriving within one frame take three frames: the first shows the
        // press, the second the release, the third the new press. Postponed events keep their
        // order.
        for (const ButtonEvent& e : queued) {
            if (changed[e.index]) {
                later.push_back(e);
                continue;
            }
            // A repeat does not mark the button as changed, so a release queued after it still
            // takes effect in this frame.
            if (held[e.index] == e.down) continue;  // a repeat of the state it is in
            held[e.index] = e.down;
            (e.down ? down : up)[e.index] = true;
            changed[e.index] = true;
        }
        queued = std::move(later);
    }
};

// What Driver::reset() clears. The listeners, the binding source and the screen size are kept
// outside and survive it.
struct InputState {
    std::vector<Touch> touches;
    std::vector<TouchEvent> queued;
    Buttons<static_cast<size_t>(Key::Count)> keys;
    Buttons<3> mouse;
    Vec2 mouse_{0};
    // Motion gathers in motionNext between frames; motion is the finished sum that the current
    // frame reads.
    Vec2 motion{0}, motionNext{0};
    bool captured = false;
    Input::Device device = Input::Device::Touch;
    std::map<std::string, float> controllerAxes;
};
InputState g;
std::vector<std::pair<int, Input::Driver::Listener>> listeners;
int nextListener = 1;

InputFeed feed(InputFeed::Kind kind, int finger = 0, Vec2 position = Vec2(0)) {
    InputFeed f;
    f.kind = kind;
    f.finger = finger;
    f.position = position;
    return f;
}

// Runs the listeners in the order they were added, inside the Driver call itself, so they hear of
// a key or touch before the frame that applies it.
void tell(const InputFeed& feed) {
    for (size_t i = 0; i < listeners.size(); ++i) listeners[i].second(feed);
}

std::function<Key(InputAction)>& bindingSource() {
    static std::function<Key(InputAction)> source;
    return source;
}

int screenW = 1280, screenH = 720;
float screenDpi = 96.0f;

// Every position enters on the screen: a window reports drags beyond its edges and a script may
// hold anything, and what reads a position (a look area, a hit test) must never see a huge or
// non-finite number. Beyond an edge is at that edge; not a number is 0.
float clampTo(float v, float hi) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, hi); }
// On a 1280 by 720 screen (1500, -3) becomes (1280, 0). The far edge itself is a valid position.
Vec2 onScreen(Vec2 p) {
    return Vec2(clampTo(p.x, static_cast<float>(screenW)), clampTo(p.y, static_cast<float>(screenH)));
}
// The mouse's own movement has no edge, but no single report moves it further than the screen
// is wide.
Vec2 boundedMotion(Vec2 d) {
    // The limit is the longer side and holds for both axes and directions: at 1280 by 720 a report
    // of -5000 counts as -1280.
    const float most = static_cast<float>(std::max(screenW, screenH));
    auto one = [most](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -most, most); };
    return Vec2(one(d.x), one(d.y));
}

// Indexed by the value of Key, so the order must match the enum. The assertion below checks only
// the number of names, not their order.
const char* const kKeyNames[] = {"Unknown",    "Escape",      "LeftShift",
                                 "RightShift", "W",           "A",
                                 "S",          "D",           "Up",
                                 "Down",       "Left",        "Right",
                                 "Space",      "Return",      "Tab",
                                 "F11",        "Start",       "B",
                                 "C",          "E",           "F",
                                 "G",          "H",           "I",
                                 "J",          "K",           "L",
                                 "M",          "N",           "O",
                                 "P",          "Q",           "R",
                                 "T",          "U",           "V",
                                 "X",          "Y",           "Z",
                                 "0",          "1",           "2",
                                 "3",          "4",           "5",
                                 "6",          "7",           "8",
                                 "9",          "LeftControl", "RightControl",
                                 "PadA",       "PadB",        "PadX",
                                 "PadY"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));
}  // namespace

// Names must match exactly, including case; anything else gives Key::Unknown.
Key keyFromName(const std::string& name) {
    for (size_t i = 1; i < static_cast<size_t>(Key::Count); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return Key::Unknown;
}
const char* keyName(Key k) {
    const auto i = static_cast<size_t>(k);
    return i < static_cast<size_t>(Key::Count) ? kKeyNames[i] : kKeyNames[0];
}

const std::vector<Touch>& Input::touches() { return g.touches; }
bool Input::getKey(Key k) {
    return g.keys.held[static_cast<size_t>(k)];
}
bool Input::getKeyDown(Key k) {
    return g.keys.down[static_cast<size_t>(k)];
}
bool Input::getKeyUp(Key k) {
    return g.keys.up[static_cast<size_t>(k)];
}
// Any button number outside 0..2 reads as not pressed.
bool Input::getMouseButton(int b) {
    return b >= 0 && b < 3 && g.mouse.held[static_cast<size_t>(b)];
}
bool Input::getMouseButtonDown(int b) {
    return b >= 0 && b < 3 && g.mouse.down[static_cast<size_t>(b)];
}
bool Input::getMouseButtonUp(int b) {
    return b >= 0 && b < 3 && g.mouse.up[static_cast<size_t>(b)];
}
Vec2 Input::mousePosition() { return g.mouse_; }
Vec2 Input::mouseDelta() { return g.motion; }
bool Input::cursorCaptured() { return g.captured; }
Input::Device Input::lastDevice() { return g.device; }

// For a valid action the result is always a real key: the binding source is asked first, and
// without a source or a usable answer the default applies.
Key Input::boundKey(InputAction a) {
    // In the order of InputAction; the assertion checks only that the counts agree.
    static constexpr Key kDefaults[] = {Key::W, Key::S, Key::A, Key::D, Key::LeftShift, Key::E};
    static_assert(sizeof(kDefaults) / sizeof(kDefaults[0]) == static_cast<size_t>(InputAction::Count));
    const auto i = static_cast<size_t>(a);
    if (i >= static_cast<size_t>(InputAction::Count)) return Key::Unknown;
    if (const auto& source = bindingSource()) {
        const Key k = source(a);
        if (k != Key::Unknown && k < Key::Count) return k;
    }
    return kDefaults[i];
}

void Input::setBindingSource(std::function<Key(InputAction)> source) { bindingSource() = std::move(source); }

namespace {
// The keys that also serve an action besides its binding.
Key partnerKey(InputAction a, Key bound) {
    // The arrow keys work whatever the movement keys are bound to. The right shift runs only while
    // Run is on the left one; with Run bound to F, neither shift key does. Key::Unknown is a
    // harmless answer, since Driver::key() never queues it and it always reads as up.
    switch (a) {
        case InputAction::MoveForward: return Key::Up;
        case InputAction::MoveBack: return Key::Down;
        case InputAction::MoveLeft: return Key::Left;
        case InputAction::MoveRight: return Key::Right;
        case InputAction::Run: return bound == Key::LeftShift ? Key::RightShift : Key::Unknown;
        default: return Key::Unknown;
    }
}
}  // namespace

bool Input::getAction(InputAction a) {
    const Key k = boundKey(a);
    return getKey(k) || getKey(partnerKey(a, k));
}
bool Input::getActionDown(InputAction a) {
    const Key k = boundKey(a);
    return getKeyDown(k) || getKeyDown(partnerKey(a, k));
}
bool Input::getActionUp(InputAction a) {
    const Key k = boundKey(a);
    // The action ends only when neither of its keys is held. With W and Up both down, lifting W
    // reports nothing and lifting Up then reports the release.
    return (getKeyUp(k) || getKeyUp(partnerKey(a, k))) && !getAction(a);
}

// Opposite keys cancel out to 0. A name that is neither of the two below nor a controller axis
// gives 0.
float Input::getAxis(const std::string& name) {
    float v = 0;
    if (name == "Horizontal")
        v = (getAction(InputAction::MoveRight) ? 1.0f : 0.0f) - (getAction(InputAction::MoveLeft) ? 1.0f : 0.0f);
    else if (name == "Vertical")
        v = (getAction(InputAction::MoveForward) ? 1.0f : 0.0f) - (getAction(InputAction::MoveBack) ? 1.0f : 0.0f);
    // Keys and stick add up before the clamp: W held with the stick at 0.5 makes 1.5, which is
    // returned as 1.
    if (auto it = g.controllerAxes.find(name); it != g.controllerAxes.end()) v += it->second;
    return std::clamp(v, -1.0f, 1.0f);
}

// The controller's part alone, without the keys that getAxis() adds.
float Input::controllerAxis(const std::string& name) {
    auto it = g.controllerAxes.find(name);
    return it != g.controllerAxes.end() ? it->second : 0.0f;
}

// Drops queued events and held buttons without telling the listeners.
void Input::Driver::reset() {
    g = InputState{};
    captureRequestFrame_ = -10;
}

// Moves the input on by one frame. The order matters: finished touches go first, then the rest are
// set to standing still, and only then are queued events applied.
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
    std::vector<TouchEvent> later;
    std::vector<int> begun;
    for (const auto& e : g.queued) {
        // Looked up anew for each event, because a touch added below can move the others in
        // memory.
        auto it = std::find_if(g.touches.begin(), g.touches.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
        const bool begunNow = std::find(begun.begin(), begun.end(), e.finger) != begun.end();
        // A quick tap that queues down, move and up in one frame shows as Began at the moved
        // position, then as Ended in the next frame. Without the delay the game would never see it
        // begin.
        if (begunNow && (e.kind == TouchEvent::Up || e.kind == TouchEvent::Cancel || e.kind == TouchEvent::Down)) {
            later.push_back(e);  // one phase change per finger per frame
            continue;
        }
        // Once one event of a finger is postponed, its later ones must wait too, or a move could
        // overtake the press it belongs to.
        if (!later.empty() && std::any_of(later.begin(), later.end(), [&](auto& l) { return l.finger == e.finger; })) {
            later.push_back(e);
            continue;
        }
        switch (e.kind) {
            case TouchEvent::Down:
                if (it != g.touches.end()) {
                    // A finger that goes down again without an up: end the old touch first.
                    it->phase = TouchPhase::Ended;
                    // In the next frame the ended touch has been removed before this event is
                    // looked at, so it starts a new touch.
                    later.push_back(e);
                    break;
                }
                // Its moves and lift then find no touch and are dropped too.
                if (g.touches.size() >= static_cast<size_t>(kMaxTouches)) break;
                g.touches.push_back(Touch{e.finger, TouchPhase::Began, e.position, Vec2(0)});
                begun.push_back(e.finger);
                break;
            case TouchEvent::Move:
                if (it == g.touches.end() || it->phase == TouchPhase::Ended) break;
                // Several moves in a frame add up: from 10 to 14 and on to 20 gives a delta of 10.
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                // A touch that began in this frame stays Began although it moved, so its start is
                // not hidden.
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
    g.queued = std::move(later);
    g.keys.apply();
    g.mouse.apply();
    // Two reports of 3 and 4 between frames read as 7 for one frame, then as 0 if nothing more
    // comes.
    g.motion = g.motionNext;
    g.motionNext = Vec2(0);
    ++frame_;
}

// The position is bounded before it is queued, so listeners and the frame state get the same
// value. The other touch calls with a position do likewise.
void Input::Driver::touchDown(int f, Vec2 p) {
    p = onScreen(p);
    g.queued.push_back({TouchEvent::Down, f, p});
    tell(feed(InputFeed::TouchDown, f, p));
}
void Input::Driver::touchMove(int f, Vec2 p) {
    p = onScreen(p);
    g.queued.push_back({TouchEvent::Move, f, p});
    tell(feed(InputFeed::TouchMove, f, p));
}
void Input::Driver::touchUp(int f, Vec2 p) {
    p = onScreen(p);
    g.queued.push_back({TouchEvent::Up, f, p});
    tell(feed(InputFeed::TouchUp, f, p));
}
void Input::Driver::touchCancel(int f) {
    g.queued.push_back({TouchEvent::Cancel, f, Vec2(0)});
    tell(feed(InputFeed::TouchCancel, f));
}
void Input::Driver::key(Key k, bool down) {
    // Key::Count would index past the end of the arrays, and Key::Unknown has to stay unpressed
    // for partnerKey().
    if (k == Key::Unknown || k == Key::Count) return;
    // With touchOnly_ set, Escape is the one key let through.
    if (touchOnly_ && k != Key::Escape) return;
    g.keys.queued.push_back({static_cast<size_t>(k), down});
    InputFeed e = feed(InputFeed::KeyChange);
    e.key = k;
    e.down = down;
    tell(e);
}
void Input::Driver::mouseButton(int b, bool down) {
    // The button number becomes an index into arrays of three.
    if (b < 0 || b >= 3) return;
    g.mouse.queued.push_back({static_cast<size_t>(b), down});
    InputFeed e = feed(InputFeed::MouseButton);
    e.button = b;
    e.down = down;
    tell(e);
}
// Takes effect at once; several moves within a frame leave just the last position, while the
// listeners hear each one.
void Input::Driver::mouseMove(Vec2 p) {
    p = onScreen(p);
    g.mouse_ = p;
    tell(feed(InputFeed::MouseMove, 0, p));
}
void Input::Driver::mouseMotion(Vec2 d) {
    if (touchOnly_) return;
    // Each report is bounded, not the sum that builds up over a frame.
    d = boundedMotion(d);
    g.motionNext += d;
    tell(feed(InputFeed::MouseMotion, 0, d));
}
void Input::Driver::setCursorCaptured(bool captured) {
    // Only capturing is refused with touchOnly_ set; letting the cursor go always works.
    if (touchOnly_ && captured) return;
    if (g.captured == captured) return;
    g.captured = captured;
    InputFeed e = feed(InputFeed::CursorCapture);
    e.down = captured;
    tell(e);
}
void Input::Driver::noteDevice(Device device) {
    if (touchOnly_) device = Device::Touch;
    if (g.device == device) return;
    g.device = device;
    InputFeed e = feed(InputFeed::Device);
    // The device number travels in the button field of the feed.
    e.button = static_cast<int>(device);
    tell(e);
}
void Input::Driver::setControllerAxis(const std::string& name, float value) {
    if (touchOnly_) return;
    // NaN is caught first because clamp would let it through, and it would then spoil each sum in
    // getAxis().
    value = std::isnan(value) ? 0.0f : std::clamp(value, -1.0f, 1.0f);
    g.controllerAxes[name] = value;
    InputFeed e = feed(InputFeed::Axis);
    e.axis = name;
    e.value = value;
    tell(e);
}
void Input::Driver::setControllerStick(int stick, Vec2 raw) {
    Vec2 v = glm::clamp(raw, Vec2(-1), Vec2(1));
    const float length = glm::length(v);
    // Written as a negation so that a length that is not a number also counts as a stick at rest.
    if (!(length > kStickDeadZone)) {
        v = Vec2(0);
    } else {
        // Rescaled so that the stick starts from 0 at the dead zone's edge and never exceeds 1.
        const float scaled = std::min(1.0f, (length - kStickDeadZone) / (1.0f - kStickDeadZone));
        // Dividing by the length keeps the direction and sets the new length. A stick pushed to
        // the corner (1, 1) has length 1.41 and comes out as about (0.71, 0.71).
        v *= scaled / length;
    }
    // Any value other than LeftStick is taken as the right stick. Both axes are set even at rest,
    // so a released stick returns to 0.
    const bool left = stick == LeftStick;
    setControllerAxis(left ? "Horizontal" : "LookX", v.x);
    setControllerAxis(left ? "Vertical" : "LookY", v.y);
}
// The id returned is what removeListener() needs. Ids count up from 1, so a removed listener's id
// is not handed out again.
int Input::Driver::addListener(Listener l) {
    listeners.emplace_back(nextListener, std::move(l));
    return nextListener++;
}
// An id that is not in the list changes nothing.
void Input::Driver::removeListener(int id) {
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [&](auto& l) { return l.first == id; }),
                    listeners.end());
}

int Screen::width() { return screenW; }
int Screen::height() { return screenH; }
float Screen::dpi() { return screenDpi; }
// Sizes of 0 or less become 1, which keeps the upper bounds used by onScreen() positive. Positions
// already stored are not bounded again.
void Screen::setSize(int w, int h) {
    screenW = std::max(1, w);
    screenH = std::max(1, h);
}
// Zero, negative and not-a-number values all fail the comparison and give 96.
void Screen::setDpi(float d) { screenDpi = d > 0 ? d : 96.0f; }

}  // namespace engine

