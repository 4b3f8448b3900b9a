#pragma once
// The user-interface module: lays out the canvases, routes touches to the UI, runs the drawn-alpha
// fades and fills the frame's 2D draw list. It works headless: layout, hit tests and events need
// no window.
//
// Touches: each touch that begins goes to the topmost active raycast-target graphic under it
// (higher canvas sortOrder first, then later in the hierarchy: children over their parent, later
// siblings over earlier ones). The nearest object from there upwards that has an active
// PointerHandler component owns the finger until it lifts: its handlers get the press, the drags
// and the release. Game code that reads Input::touches() still sees every touch.
//
// Centre taps: the interact key, a controller's A button (unless a menu takes it, see
// MenuNavigator) and a click while the mouse is captured each make a touch at the centre of
// the screen (finger kCentreTapFinger), pressed while the key or button is held, so they act
// as a finger tapping the middle of the view would.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/scene/Module.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Graphic;
class GameObject;
class KeyboardStick;
class MenuNavigator;
class Selectable;

class UI : public Module {
  public:
    static constexpr int kCentreTapFinger = 1000;

    UI();
    ~UI() override;

    // The module of the current world, or of an object's world (null without one).
    static UI* current();
    static UI* of(const GameObject& object);

    // The topmost active raycast-target object under a screen point (pixels, lower left).
    GameObject* elementUnder(Vec2 screenPoint);
    // True while the finger's touch is over a raycast-target element.
    bool isPointerOverUI(int fingerId);
    // The object whose handlers own the finger (null: the press did not reach a handler).
    GameObject* pressTarget(int fingerId) const;
    // The object whose handlers a press on `hit` reaches: the nearest from there upwards, below
    // its canvas, with an active PointerHandler component (null: none).
    GameObject* handlerFor(GameObject* hit) const;
    // The screen centre of an active object laid out under a canvas.
    bool locate(GameObject& object, Vec2& centre);

    // The topmost active menu navigator (null: none is on screen).
    MenuNavigator* activeNavigator();

    // Brings the layout up to date (rect getters call it; cheap when nothing changed).
    void layout();

    // One laid-out, active object, in drawing order.
    struct Node {
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;  // null: it takes its parent's rectangle
        Rect screen;                    // pixels
        Vec2 pivot{0.5f};               // fractions of the rectangle
        Vec2 scale{1};                  // pixels per canvas unit
        int firstGraphic = 0, graphicCount = 0;
    };
    const std::vector<Node>& nodes() {
        layout();
        return nodes_;
    }

    void beginFrame() override;
    void lateUpdate() override;
    void gui() override;
    void sceneUnloading() override;

  private:
    friend class Canvas;
    friend class Graphic;
    friend class KeyboardStick;
    friend class MenuNavigator;
    friend class RectTransform;
    friend class Selectable;

    struct Press {
        int finger = 0;
        Ref<GameObject> target;  // the handler object (null: swallowed by a graphic without one)
        Vec2 pressPosition{0};
        Vec2 lastPosition{0};
    };
    enum class Phase { Down, Drag, Up };

    // A canvas to lay out: a root, or one inside another that sorts by itself (placed where its
    // parent put it).
    struct Layer {
        Canvas* canvas = nullptr;
        bool nested = false;
        RectTransform::Frame frame{};
        Rect screen;
        Vec2 pivot{0};
        Vec2 scale{1};
        bool active = false;
    };

    // What one layer's walk read, so that the next pass can tell whether walking it again would
    // give the same: every object it reached, with the fields the placement came from.
    struct Watch {
        GameObject* object = nullptr;
        RectTransform* rect = nullptr;
        Canvas* own = nullptr;  // the object's own canvas
        bool activeSelf = false;
        bool overrides = false;  // own->overrideSorting as it was
    };
    struct LayerCache {
        bool valid = false;
        Layer input{};          // nested: where the parent placed it
        bool canvasActive = false;
        float canvasScale = 0;  // roots: the scale for the screen
        Vec2 rootPivot{0};
        RectTransform* rootRect = nullptr;
        std::vector<Node> nodes;  // firstGraphic counts within this layer's graphics
        std::vector<Graphic*> graphics;
        std::vector<Watch> watched;
        std::vector<Layer> spawned;  // canvases inside that sort by themselves
    };

    void runLayout();
    bool stillValid(LayerCache& cache, const Layer& layer);
    void layoutCanvas(Canvas& canvas);
    void layoutNested(const Layer& layer);
    void visit(GameObject& parent, const RectTransform::Frame& parentFrame, bool active,
               Canvas& canvas);
    void addNode(GameObject& object, RectTransform* rect, const Rect& screen, Vec2 pivot,
                 Vec2 scale);
    void routeTouches();
    void driveKeyboardSticks();
    void driveCentreTaps(bool padClaimed);
    void driveNavigation();
    bool centreTapSourceHeld() const;
    void endKeyboardPressOn(GameObject& target);
    void dispatch(GameObject& target, Phase phase, const PointerEvent& e);
    void advanceFades();

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Canvas*> roots_;  // canvases_ with no canvas above, as of structureSeen_
    std::vector<Layer> pending_;
    std::unordered_map<const Canvas*, LayerCache> layers_;
    LayerCache* filling_ = nullptr;  // the layer being walked
    std::vector<const Canvas*> order_, lastOrder_;
    std::uint64_t structureSeen_ = 0;
    bool forget_ = true;  // drop every layer's cache at the next pass
    std::vector<Ref<Graphic>> fading_;
    std::vector<Ref<Selectable>> selectables_;
    std::vector<Ref<KeyboardStick>> sticks_;
    std::vector<Ref<MenuNavigator>> navigators_;
    Vec2 lastStick_{0};  // for flicks of the left stick in menus
    std::vector<Press> presses_;
    std::vector<Node> nodes_;
    std::vector<Graphic*> graphics_;
    std::uint64_t pass_ = 0;
    std::uint64_t canvasCounter_ = 0;
    std::int64_t layoutFrame_ = -1;
    int screenW_ = 0, screenH_ = 0;
    bool dirty_ = true;
    bool centreTap_ = false;      // the centre touch is down
    bool padTapsCentre_ = false;  // the A button that pressed it went to no menu
};

}  // namespace engine
