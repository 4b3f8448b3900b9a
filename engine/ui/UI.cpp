/*
 * Lays out the canvases, turns touches, keys and controller input into pointer events, and draws
 * the graphics. The layout keeps a cached walk per canvas and joins these into one node list in
 * drawing order, which hit tests read backwards so that the topmost element wins. At the start of
 * a frame touches are routed first, then keyboard sticks, menu navigation and centre taps; the
 * drawing pass later refreshes the selectables, lays out and emits. A press remembers its target,
 * so drags and the release go there wherever the finger has moved.
 */
#include "engine/ui/UI.h"

#include <algorithm>
#include <exception>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/scene/Startup.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/KeyboardStick.h"
#include "engine/ui/MenuNavigator.h"
#include "engine/ui/Selectable.h"

namespace engine {

ENGINE_STARTUP(UIModule) {
    Runtime::addInstaller(40, [](Runtime& rt) {
        UI& ui = rt.world().addModule(std::make_unique<UI>());
        // The locator holds a plain reference to the module, which the world owns, so it is valid
        // only as long as that module.
        rt.setPressLocator([&ui](GameObject& o, Vec2& centre) { return ui.locate(o, centre); });
    });
}

namespace {

// Removes references whose object is gone and keeps the order of the rest. Several callers
// dereference the remaining entries without a check, so it has to run before those loops.
template <class T>
void dropDead(std::vector<Ref<T>>& v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](const Ref<T>& r) { return !r; }), v.end());
}

// Looks at the ancestors only, not at the object itself. A canvas with another above it is no
// root: it is reached through the walk of the canvas that holds it.
bool hasCanvasAbove(const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return false;
}

// A negative scale swaps the corners, so they are sorted again. With the pivot at 100, a local
// span of −20 to 30 and scale −2, the ends come out as 140 and 40, and the rectangle runs from 40
// to 140.
Rect frameScreenRect(const RectTransform::Frame& f) {
    const Vec2 a = f.pivot + f.local.min() * f.scale;
    const Vec2 b = f.pivot + f.local.max() * f.scale;
    return Rect::fromMinMax(glm::min(a, b), glm::max(a, b));
}
}  // namespace

UI::UI() {
    Gui::Driver::reset();
}
// Quads not yet drawn point at images of the scene (or the world) that goes; none may outlive it.
UI::~UI() { DrawList2D::frame().clear(); }

UI* UI::current() {
    World* w = World::current();
    return w ? w->module<UI>() : nullptr;
}

UI* UI::of(const GameObject& o) {
    return o.world() ? o.world()->module<UI>() : nullptr;
}

// ---- layout ----

// Here rather than with the rest of RectTransform: the layout checks every rect's inputs each
// frame, and here the check can be inlined.
RectTransform::Inputs RectTransform::inputs() const {
    const Vec3 ls = gameObject().transform().localScale();
    return {anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition, Vec2(ls.x, ls.y)};
}

// Lets many queries in one frame share a single walk. A rect changed after that walk is seen here
// only if dirty_ is set; otherwise the drawing pass, which calls runLayout directly, picks it up.
void UI::layout() {
    if (dirty_ || layoutFrame_ != Time::frameCount() || Screen::width() != screenW_ ||
        Screen::height() != screenH_)
        runLayout();
}

void UI::runLayout() {
    // Each rect reached in this run is stamped with the new number, so an older stamp tells that
    // the latest layout did not reach it.
    ++pass_;
    const bool resized = Screen::width() != screenW_ || Screen::height() != screenH_;
    screenW_ = Screen::width();
    screenH_ = Screen::height();
    dirty_ = false;
    layoutFrame_ = Time::frameCount();
    // Objects, components or parents changed somewhere: walk every canvas afresh.
    const std::uint64_t structure = GameObject::structureVersion();
    // The caches hold plain pointers to objects, rects and graphics, so they must go before a
    // structure change can leave one dangling. A resize needs this too: stillValid compares the
    // canvas scale, which can stay the same while the screen size changes.
    if (forget_ || resized || structure != structureSeen_) {
        forget_ = false;
        structureSeen_ = structure;
        layers_.clear();
        dropDead(canvases_);
        roots_.clear();
        for (auto& c : canvases_)
            if (!hasCanvasAbove(c->gameObject()) && !c->gameObject().isDestroyed())
                roots_.push_back(c.get());
    }
    pending_.clear();
    for (Canvas* c : roots_) pending_.push_back(Layer{c, false, {}, {}, Vec2(0), Vec2(1), false});
    // Lowest first; a canvas that sorts by itself joins the queue when its parent is laid out.
    auto below = [](const Layer& a, const Layer& b) {
        // Sort orders 0, 5 and 5 put the 0 first; the two equal ones follow by their order_.
        const Canvas& x = *a.canvas;
        const Canvas& y = *b.canvas;
        return x.sortOrder != y.sortOrder ? x.sortOrder < y.sortOrder : x.order_ < y.order_;
    };
    bool changed = false;
    order_.clear();
    while (!pending_.empty()) {
        auto next = std::min_element(pending_.begin(), pending_.end(), below);
        // Copied because the erase below invalidates the iterator, and the walk may append to
        // pending_ and move its storage.
        const Layer layer = *next;
        pending_.erase(next);
        LayerCache& cache = layers_[layer.canvas];
        if (!stillValid(cache, layer)) {
            changed = true;
            cache = LayerCache{};
            cache.input = layer;
            // The walk functions write their nodes, graphics, watches and nested layers through
            // this pointer, so it is set only around them.
            filling_ = &cache;
            if (layer.nested)
                layoutNested(layer);
            else
                layoutCanvas(*layer.canvas);
            filling_ = nullptr;
            cache.valid = true;
        } else {
            // The walk that would have queued the nested canvases is skipped, so the ones it found
            // last time are queued from the cache. Without this they would vanish from the order.
            pending_.insert(pending_.end(), cache.spawned.begin(), cache.spawned.end());
        }
        order_.push_back(layer.canvas);
    }
    // With no cache refilled and the canvases in the same order, the joined lists are still right.
    if (!changed && order_ == lastOrder_) return;
    lastOrder_ = order_;
    nodes_.clear();
    graphics_.clear();
    for (const Canvas* c : order_) {
        const LayerCache& cache = layers_[c];
        const int base = static_cast<int>(graphics_.size());
        for (Node n : cache.nodes) {
            // Indices in a cache count from that cache's own first graphic. If the canvases before
            // it hold 5 graphics, a node starting at 2 starts at 7 in the joined list.
            n.firstGraphic += base;
            nodes_.push_back(n);
        }
        graphics_.insert(graphics_.end(), cache.graphics.begin(), cache.graphics.end());
    }
}

// Tells whether a walk would give the same result as the cached one. It compares what the canvas
// was given from outside, then the inputs of every object the walk met; with the starting frame
// and all inputs equal, every frame derived from them is equal too.
bool UI::stillValid(LayerCache& cache, const Layer& layer) {
    if (!cache.valid) return false;
    Canvas& canvas = *layer.canvas;
    if (layer.nested) {
        const Layer& was = cache.input;
        if (!(layer.frame == was.frame) || !(layer.screen == was.screen) ||
            layer.pivot != was.pivot || layer.scale != was.scale || layer.active != was.active)
            return false;
    } else {
        const Vec2 screen(static_cast<float>(screenW_), static_cast<float>(screenH_));
        if (canvas.isActiveAndEnabled() != cache.canvasActive ||
            canvas.scaleFor(screen) != cache.canvasScale ||
            (cache.rootRect && cache.rootRect->pivot != cache.rootPivot))
            return false;
    }
    // The rects reached keep this pass's mark, as a walk would give them.
    if (cache.rootRect) cache.rootRect->pass_ = pass_;
    for (const Watch& w : cache.watched) {
        if (w.object->activeSelf() != w.activeSelf) return false;
        // A canvas that starts or stops sorting by itself moves its whole subtree to another
        // layer, so the cached walk no longer holds.
        if (w.own && w.own->overrideSorting != w.overrides) return false;
        if (w.rect) {
            if (!(w.rect->inputs() == w.rect->used_)) return false;
            w.rect->pass_ = pass_;
        }
    }
    return true;
}
void UI::layoutNested(const Layer& layer) {
    Canvas& canvas = *layer.canvas;
    // The scale comes from the enclosing canvas, not from scaleFor, and the frame was already
    // worked out in that canvas's walk.
    canvas.scale_ = layer.scale.x;
    GameObject& root = canvas.gameObject();
    RectTransform* rt = root.getComponent<RectTransform>();
    if (rt && rt->canvas_.get() != &canvas) rt->canvas_ = &canvas;
    filling_->rootRect = rt;
    if (rt) filling_->rootPivot = rt->pivot;
    if (layer.active) addNode(root, rt, layer.screen, layer.pivot, layer.frame.scale);
    visit(root, layer.frame, layer.active, canvas);
}

void UI::layoutCanvas(Canvas& canvas) {
    const Vec2 screen(static_cast<float>(screenW_), static_cast<float>(screenH_));
    const float s = canvas.scaleFor(screen);
    canvas.scale_ = s;
    GameObject& root = canvas.gameObject();
    RectTransform* rt = root.getComponent<RectTransform>();
    const Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
    // The canvas size in its own units. A 1920 × 1080 screen at scale 2 gives 960 × 540; with a
    // centred pivot the local rectangle starts at −480, −270 and the pivot lies at pixel 960, 540.
    const Vec2 size = screen / s;
    RectTransform::Frame f{Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y),
                           pivot * screen, Vec2(s)};
    const Rect full(0, 0, screen.x, screen.y);
    if (rt) {
        rt->frame_ = f;
        rt->parentFrame_ = f;
        rt->inParent_ = Rect(0, 0, size.x, size.y);
        rt->screen_ = full;
        rt->computed_ = false;  // its own fields do not place a canvas
        if (rt->canvas_.get() != &canvas) rt->canvas_ = &canvas;
        rt->pass_ = pass_;
    }
    const bool active = canvas.isActiveAndEnabled();
    filling_->canvasActive = active;
    filling_->canvasScale = s;
    filling_->rootRect = rt;
    filling_->rootPivot = pivot;
    // An inactive canvas adds no nodes, so it is neither drawn nor hit, but its children are still
    // visited and their rects stay up to date.
    if (active) addNode(root, rt, full, pivot, f.scale);
    visit(root, f, active, canvas);
}

// Walks depth first, a parent before its children and siblings in order, which makes later
// siblings and deeper children draw on top. Inactive children are walked as well, to keep their
// rects current, but add no nodes.
void UI::visit(GameObject& parent, const RectTransform::Frame& pf, bool active, Canvas& canvas) {
    for (GameObject* child : parent.children()) {
        if (child->isDestroyed()) continue;
        RectTransform* rt = child->getComponent<RectTransform>();
        RectTransform::Frame f = pf;
        Rect screen;
        Vec2 pivot;
        if (rt) {
            const RectTransform::Inputs in = rt->inputs();
            // A rect is worked out again only if its own inputs or its parent's frame differ from
            // those used last time; otherwise the stored frame is passed on to the children.
            if (!rt->computed_ || !(in == rt->used_) || !(pf == rt->parentFrame_)) {
                const Rect& p = pf.local;
                // Along x, take a parent from −50 to 50 with its pivot at pixel 100 and scale 2.
                // Anchors 0.5 and 1 give 0 and 50; sizeDelta −10 makes the width 40; pivot 0.5 and
                // anchoredPosition 5 put the pivot at 30. On screen that is 160, and with own
                // scale 1 the rectangle spans 120 to 200.
                const Vec2 aMin = p.min() + in.anchorMin * p.size();
                const Vec2 aMax = p.min() + in.anchorMax * p.size();
                const Vec2 size = aMax - aMin + in.sizeDelta;
                const Vec2 at =
                    aMin + (aMax - aMin) * in.pivot + in.anchoredPosition;  // pivot, parent units
                rt->frame_.local = Rect(-in.pivot.x * size.x, -in.pivot.y * size.y, size.x, size.y);
                rt->frame_.pivot = pf.pivot + at * pf.scale;
                rt->frame_.scale = pf.scale * in.scale;
                rt->inParent_ =
                    Rect(at.x - in.pivot.x * size.x, at.y - in.pivot.y * size.y, size.x, size.y);
                rt->screen_ = frameScreenRect(rt->frame_);
                rt->used_ = in;
                rt->parentFrame_ = pf;
                rt->computed_ = true;
            }
            if (rt->canvas_.get() != &canvas) rt->canvas_ = &canvas;
            rt->pass_ = pass_;
            f = rt->frame_;
            screen = rt->screen_;
            pivot = in.pivot;
        } else {
            // An object without a rect passes its parent's frame through. The pivot is recovered
            // from it: a local x of −30 in a width of 120 gives 0.25, and a zero size falls back
            // to 0.5.
            screen = frameScreenRect(pf);
            const Vec2 sz = pf.local.size();
            pivot =
                Vec2(sz.x != 0 ? -pf.local.x / sz.x : 0.5f, sz.y != 0 ? -pf.local.y / sz.y : 0.5f);
        }
        const bool a = active && child->activeSelf();
        Canvas* own = child->getComponent<Canvas>();
        // Recorded before the nested case leaves the loop and for inactive children too, so that
        // stillValid notices when either state flips.
        filling_->watched.push_back(
            Watch{child, rt, own, child->activeSelf(), own && own->overrideSorting});
        // A canvas that sorts by itself is not walked here. It waits in pending_ for its turn by
        // sort order, and its copy in spawned lets later passes queue it without this walk.
        if (own && own->overrideSorting) {
            const Layer nested{own, true, f, screen, pivot, Vec2(canvas.scale_), a};
            pending_.push_back(nested);
            filling_->spawned.push_back(nested);
            continue;
        }
        if (a) addNode(*child, rt, screen, pivot, f.scale);
        visit(*child, f, a, canvas);
    }
}

void UI::addNode(GameObject& object, RectTransform* rect, const Rect& screen, Vec2 pivot,
                 Vec2 scale) {
    std::vector<Graphic*>& graphics = filling_->graphics;
    Node n;
    n.object = &object;
    n.rect = rect;
    n.screen = screen;
    n.pivot = pivot;
    n.scale = scale;
    n.firstGraphic = static_cast<int>(graphics.size());
    // A rect supplies its own list of graphics; without one the components are searched. Disabled
    // graphics are included, since hit tests and drawing check enabled() themselves.
    if (rect) {
        const auto& gs = rect->graphics();
        graphics.insert(graphics.end(), gs.begin(), gs.end());
    } else {
        for (const auto& c : object.components())
            if (auto* g = componentCast<Graphic>(c.get())) graphics.push_back(g);
    }
    n.graphicCount = static_cast<int>(graphics.size()) - n.firstGraphic;
    filling_->nodes.push_back(n);
}

// ---- queries ----

GameObject* UI::elementUnder(Vec2 p) {
    layout();
    for (size_t i = nodes_.size(); i-- > 0;) {
        const Node& n = nodes_[i];
        if (!n.screen.contains(p)) continue;
        for (int k = 0; k < n.graphicCount; ++k) {
            const Graphic* g = graphics_[static_cast<size_t>(n.firstGraphic + k)];
            if (g->raycastTarget && g->enabled()) return n.object;
        }
    }
    return nullptr;
}

bool UI::isPointerOverUI(int fingerId) {
    for (const Touch& t : Input::touches())
        if (t.fingerId == fingerId) return elementUnder(t.position) != nullptr;
    return false;
}

// Null can mean that the finger has no press, that nothing handled the press, or that its target
// is gone.
GameObject* UI::pressTarget(int fingerId) const {
    for (const Press& p : presses_)
        if (p.finger == fingerId) return p.target.get();
    return nullptr;
}

// Fails for an object that is inactive or has no node in the current layout, and then leaves
// centre untouched.
bool UI::locate(GameObject& o, Vec2& centre) {
    if (!o.activeInHierarchy()) return false;
    layout();
    for (const Node& n : nodes_)
        if (n.object == &o) {
            centre = n.screen.center();
            return true;
        }
    return false;
}

// ---- events ----

GameObject* UI::handlerFor(GameObject* hit) const {
    // Climbs from the element hit to the nearest object with an active handler, so a press on a
    // label inside a button reaches the button. The object that holds the canvas is still asked,
    // but nothing above it.
    for (GameObject* o = hit; o; o = o->parent()) {
        for (const auto& c : o->components())
            if (componentCast<PointerHandler>(c.get()) && c->isActiveAndEnabled()) return o;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

void UI::dispatch(GameObject& target, Phase phase, const PointerEvent& e) {
    // Handlers may add components or switch objects off while the event is delivered.
    std::vector<std::pair<Ref<Component>, PointerHandler*>> handlers;
    for (const auto& c : target.components())
        if (auto* h = componentCast<PointerHandler>(c.get())) handlers.emplace_back(c.get(), h);
    for (auto& [ref, h] : handlers) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        const char* what = phase == Phase::Down   ? "onPointerDown"
                           : phase == Phase::Drag ? "onDrag"
                                                  : "onPointerUp";
        // A handler that throws a standard exception is logged, and the remaining handlers still
        // get the event.
        try {
            if (phase == Phase::Down)
                h->onPointerDown(e);
            else if (phase == Phase::Drag)
                h->onDrag(e);
            else
                h->onPointerUp(e);
        } catch (const std::exception& ex) {
            Log::warning(c->typeName(), ".", what, " on ", c->gameObject().path(),
                         " failed: ", ex.what());
        }
    }
}

// First cancels presses whose touch has disappeared, then handles the current touches one by one.
// A press is bound to the target found when it began, and later events go to that target.
void UI::routeTouches() {
    const std::vector<Touch> touches = Input::touches();  // a copy: handlers run in between
    auto find = [&](int finger) {
        return std::find_if(presses_.begin(), presses_.end(),
                            [&](const Press& p) { return p.finger == finger; });
    };
    // Fingers whose touch vanished without an end (input reset): cancel them.
    for (size_t i = 0; i < presses_.size();) {
        const int f = presses_[i].finger;
        if (std::any_of(touches.begin(), touches.end(),
                        [&](const Touch& t) { return t.fingerId == f; })) {
            ++i;
            continue;
        }
        // Copied and removed before the event goes out, so presses_ no longer lists the finger
        // while handlers run. The index stays, as the next press has moved into its place.
        const Press p = presses_[i];
        presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(i));
        if (GameObject* target = p.target.get()) {
            PointerEvent e{p.finger, p.lastPosition, Vec2(0), p.pressPosition,
                           nullptr,  nullptr,        true};
            dispatch(*target, Phase::Up, e);
        }
    }
    for (const Touch& t : touches) {
        auto it = find(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began: {
                if (it != presses_.end()) presses_.erase(it);
                GameObject* hit = elementUnder(t.position);
                if (!hit) break;
                GameObject* target = handlerFor(hit);
                // Recorded even without a handler, so the finger's later movement cannot start a
                // press elsewhere. It comes before the event, so pressTarget already answers
                // inside onPointerDown.
                presses_.push_back(Press{t.fingerId, target, t.position, t.position});
                if (target) {
                    endKeyboardPressOn(*target);
                    dispatch(*target, Phase::Down,
                             PointerEvent{t.fingerId, t.position, Vec2(0), t.position, nullptr, hit,
                                          false});
                }
                break;
            }
            case TouchPhase::Moved: {
                if (it == presses_.end() || t.deltaPosition == Vec2(0)) break;
                it->lastPosition = t.position;
                // The copy keeps the data usable if a handler changes presses_, which could
                // invalidate the iterator.
                const Press p = *it;
                if (GameObject* target = p.target.get())
                    dispatch(*target, Phase::Drag,
                             PointerEvent{t.fingerId, t.position, t.deltaPosition, p.pressPosition,
                                          nullptr, elementUnder(t.position), false});
                break;
            }
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                if (it == presses_.end()) break;
                const Press p = *it;
                presses_.erase(it);
                GameObject* target = p.target.get();
                if (!target) break;
                const bool canceled = t.phase == TouchPhase::Canceled;
                GameObject* hovered = elementUnder(t.position);
                // Movement that arrives together with the release is sent as a drag first, so the
                // target has the final position before the up event. A canceled touch skips this.
                if (!canceled && t.deltaPosition != Vec2(0))
                    dispatch(*target, Phase::Drag,
                             PointerEvent{t.fingerId, t.position, t.deltaPosition, p.pressPosition,
                                          nullptr, hovered, false});
                // The drag handlers just called may have destroyed the target, so the reference is
                // checked again.
                if (p.target)
                    dispatch(*p.target, Phase::Up,
                             PointerEvent{t.fingerId, t.position, Vec2(0), p.pressPosition, nullptr,
                                          canceled ? nullptr : hovered, canceled});
                break;
            }
            case TouchPhase::Stationary:
                break;
        }
    }
}

// Called when a finger lands on a stick that keys are holding. The key press gets its up event
// before the finger's down event, so the two presses do not overlap on one object.
void UI::endKeyboardPressOn(GameObject& target) {
    for (auto& ref : sticks_) {
        KeyboardStick* s = ref.get();
        if (!s || !s->pressing_ || &s->gameObject() != &target) continue;
        s->pressing_ = false;
        dispatch(target, Phase::Up,
                 PointerEvent{KeyboardStick::kFingerId, s->position_, Vec2(0), s->pressPosition_,
                              nullptr, nullptr, false});
    }
}

void UI::driveKeyboardSticks() {
    dropDead(sticks_);
    if (sticks_.empty()) return;
    const Vec2 dir = KeyboardStick::direction();
    // Handlers run inside the loop and may change sticks_, so a copy is walked; a stick destroyed
    // meanwhile reads as null.
    const auto sticks = sticks_;
    for (const auto& ref : sticks) {
        KeyboardStick* s = ref.get();
        if (!s || !s->isActiveAndEnabled()) continue;
        GameObject& o = s->gameObject();
        const RectTransform* rt = o.getComponent<RectTransform>();
        if (!rt) continue;
        const bool fingerOn = std::any_of(presses_.begin(), presses_.end(),
                                          [&](const Press& p) { return p.target.get() == &o; });
        // Read only with a direction held: reading a rect brings the layout up to date.
        auto place = [&] {
            // The point pushed from the pivot by half the rect's size times reach. For a rect 200
            // pixels wide, reach 1 and direction (1, 0), it lies 100 pixels to the right.
            return rt->pivotScreenPosition() +
                   dir * glm::abs(rt->screenRect().size()) * 0.5f * s->reach;
        };
        if (s->pressing_) {
            // A finger on the stick takes precedence, so the key press ends just as if the keys
            // were let go.
            if (dir == Vec2(0) || fingerOn) {
                s->pressing_ = false;
                dispatch(o, Phase::Up,
                         PointerEvent{KeyboardStick::kFingerId, s->position_, Vec2(0),
                                      s->pressPosition_, nullptr, nullptr, false});
            } else if (const Vec2 pos = place(); pos != s->position_) {
                const Vec2 delta = pos - s->position_;
                s->position_ = pos;
                dispatch(o, Phase::Drag,
                         PointerEvent{KeyboardStick::kFingerId, pos, delta, s->pressPosition_,
                                      nullptr, nullptr, false});
            }
        } else if (dir != Vec2(0) && !fingerOn) {
            // The press begins at the pushed point, not at the pivot, so press position and
            // position are equal in the down event and its delta is zero.
            const Vec2 pos = place();
            s->pressing_ = true;
            s->position_ = s->pressPosition_ = pos;
            dispatch(
                o, Phase::Down,
                PointerEvent{KeyboardStick::kFingerId, pos, Vec2(0), pos, nullptr, nullptr, false});
        }
    }
}

MenuNavigator* UI::activeNavigator() {
    dropDead(navigators_);
    // Only an active one can be on top: without one, no layout is needed to tell.
    if (std::none_of(navigators_.begin(), navigators_.end(),
                     [](const Ref<MenuNavigator>& n) { return n->isActiveAndEnabled(); }))
        return nullptr;
    layout();
    // The one drawn last is on top.
    for (size_t i = nodes_.size(); i-- > 0;)
        for (const auto& ref : navigators_)
            if (&ref->gameObject() == nodes_[i].object && ref->isActiveAndEnabled())
                return ref.get();
    return nullptr;
}

void UI::driveNavigation() {
    const Vec2 stick(Input::controllerAxis("Horizontal"), Input::controllerAxis("Vertical"));
    // Only crossing the threshold counts, so a stick held over moves the selection once and must
    // come back below it before the next move.
    const bool flick = glm::length(stick) >= MenuNavigator::kStickFlick &&
                       glm::length(lastStick_) < MenuNavigator::kStickFlick;
    // Stored even when no menu is active, so a stick already held over when a menu opens does not
    // count as a flick.
    lastStick_ = stick;
    MenuNavigator* nav = activeNavigator();
    if (!nav) return;
    if (flick) {
        // The larger axis wins and a tie goes to the vertical: (−0.8, 0.3) gives left, (0.7, 0.7)
        // gives up.
        const Vec2 dir = std::abs(stick.x) > std::abs(stick.y) ? Vec2(stick.x > 0 ? 1 : -1, 0)
                                                               : Vec2(0, stick.y > 0 ? 1 : -1);
        nav->move(dir);
        return;
    }
    nav->navigate();
}

// The pad button counts only if it began the tap, so pressing it during a tap from another source
// does not prolong that tap.
bool UI::centreTapSourceHeld() const {
    return Input::getAction(InputAction::Interact) || (padTapsCentre_ && Input::getKey(Key::PadA)) ||
           (Input::cursorCaptured() && Input::getMouseButton(0));
}

// Turns the interact action, the pad button or a captured mouse click into a touch at the screen
// centre. One touch exists at a time, and it lifts only when no counted source is held any more.
void UI::driveCentreTaps(bool padClaimed) {
    const Vec2 centre(static_cast<float>(Screen::width()) * 0.5f,
                      static_cast<float>(Screen::height()) * 0.5f);
    if (!centreTap_) {
        const bool pad = Input::getKeyDown(Key::PadA) && !padClaimed;
        if (Input::getActionDown(InputAction::Interact) || pad ||
            (Input::cursorCaptured() && Input::getMouseButtonDown(0))) {
            padTapsCentre_ = pad;
            centreTap_ = true;
            Input::Driver::touchDown(kCentreTapFinger, centre);
        }
    } else if (!centreTapSourceHeld()) {
        centreTap_ = padTapsCentre_ = false;
        Input::Driver::touchUp(kCentreTapFinger, centre);
    }
}

// ---- frame phases ----

void UI::beginFrame() {
    // No layout here: the hit tests and rect reads below bring it up to date when they need it,
    // so a frame without touches lays out once, in the drawing pass.
    routeTouches();
    // Runs after the touches are routed, because it reads presses_ to see whether a finger is on a
    // stick.
    driveKeyboardSticks();
    // A press of A that a menu takes is no tap, even when the menu it pressed closes.
    const bool padClaimed = activeNavigator() != nullptr;
    driveNavigation();
    driveCentreTaps(padClaimed);
}

void UI::advanceFades() {
    for (size_t i = 0; i < fading_.size();) {
        Graphic* g = fading_[i].get();
        bool keep = g && g->fading_;
        if (keep && !g->gameObject().activeInHierarchy()) {
            g->fading_ = false;  // like a timed sequence, a fade ends with its object
            keep = false;
        }
        if (keep)
            keep = g->advanceFade(g->fadeUnscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime());
        if (keep) {
            ++i;
            continue;
        }
        if (g) g->listed_ = false;
        // The last entry fills the gap, so the order is not kept; the index does not advance, and
        // the moved entry is examined next.
        fading_[i] = fading_.back();
        fading_.pop_back();
    }
}

void UI::lateUpdate() {
    advanceFades();
}

void UI::gui() {
    DrawList2D& list = DrawList2D::frame();
    // Without a renderer nothing consumes the list: start each frame from an empty one.
    if (const Runtime* rt = Runtime::current();
        rt && rt->options().headless && !rt->options().render)
        list.clear();
    dropDead(selectables_);
    // Comes before the layout because a refresh may change rects, and those changes should show in
    // this same frame.
    for (const auto& ref : selectables_)
        if (ref->isActiveAndEnabled()) ref->refresh();
    // Called directly, since layout() would return early if a hit test had already run it this
    // frame and would miss rects changed since.
    runLayout();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node n = nodes_[i];
        const GraphicPlacement place{n.screen, n.pivot, n.scale};
        for (int k = 0; k < n.graphicCount; ++k) {
            Graphic* g = graphics_[static_cast<size_t>(n.firstGraphic + k)];
            if (g->enabled()) g->emit(place, list);
        }
    }
    // Progress that is not reaching the disk is the player's to know, on every screen.
    if (const std::string& problem = Prefs::store().saveProblem(); !problem.empty()) {
        // 2.5 mm tall, or 14 pixels on a screen of unknown density.
        const float dpi = Screen::dpi() > 0 ? Screen::dpi() : 96.0f;
        GuiStyle style;
        // At 300 dpi this gives 29 pixels and a band 58 high. At the fallback of 96 it would give
        // 9, so the minimum of 14 applies.
        style.fontSize = std::max(14, static_cast<int>(dpi * 2.5f / 25.4f));
        style.color = Color{0, 0, 0, 0.75f};
        style.textColor = Color{1.0f, 0.85f, 0.45f, 1};
        style.alignment = TextAnchor::MiddleCenter;
        const Rect band(0, 0, static_cast<float>(Screen::width()), style.fontSize * 2.0f);
        Gui::box(band, style);
        Gui::label(band, problem, style);
    }
    Gui::Driver::endPass(list);
    Font::flushAll();
}

// Drops everything that points into the scene. Open presses are forgotten without an up event. The
// two flags make the next layout run and collect the root canvases afresh.
void UI::sceneUnloading() {
    DrawList2D::frame().clear();
    presses_.clear();
    nodes_.clear();
    graphics_.clear();
    layers_.clear();
    lastOrder_.clear();
    forget_ = dirty_ = true;
}

}  // namespace engine
