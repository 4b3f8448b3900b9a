// The cellar levels played through their touch controls, from the menu to the menu. A small bot
// reads where the player stands and which way it faces, and steers only as a player can: a finger
// held on the joystick walks, a finger dragged over the look area turns, a tap casts the
// interaction ray. It collects every book and the keys it needs, opens the doors on its way and
// leaves through the final door; the reward of the chosen difficulty is paid and the menu follows
// 14 seconds after that last touch. On Hard, the player who meets Vorrelle dies and is back in the
// menu 10 seconds later.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/anim/Animation.h"
#include "engine/app/AppEvents.h"
#include "engine/app/Runtime.h"
#include "engine/level/FloorPlan.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchLookArea.h"
#include "engine/ui/UI.h"
#include "game/health/PlayerHealth.h"
#include "game/monster/NPCMovement.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/FPSControllerNEW.h"
#include "game/state/BetweenScenesValues.h"
#include "game/world/CountKey.h"
#include "game/world/Counter.h"

using namespace engine;

namespace {

const std::vector<std::string> kDoorTags = {
    "door",          "cellardoor", "doorlocked", "prisondoorlocked", "steeldoorlocked",
    "findoorlocked", "headdoor"};
const std::vector<std::string> kLockedTags = {"doorlocked", "prisondoorlocked", "steeldoorlocked",
                                              "findoorlocked"};
const std::vector<std::string> kWardrobeTags = {"gardeH", "gardeV"};

bool among(const std::string& s, const std::vector<std::string>& list) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

constexpr int kStickFinger = 0, kLookFinger = 1, kTapFinger = 2;
constexpr float kReach = 3.0f;  // the interaction ray's length
constexpr double kFrame = 1.0 / 60;

float yawOf(const Vec3& v) {
    return glm::degrees(std::atan2(v.x, v.z));
}
float wrap(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

struct Cell {
    int s, r, c;
    bool operator<(const Cell& o) const { return std::tie(s, r, c) < std::tie(o.s, o.r, o.c); }
    bool operator==(const Cell& o) const { return s == o.s && r == o.r && c == o.c; }
};

// Plays a loaded cellar level with touches. Reading the scene (where things are, what the counters
// hold) is the bot's eyes; every change it makes goes through Input::Driver.
class Bot {
  public:
    explicit Bot(Runtime& rt) : rt_(rt), w_(rt.world()), scene_(rt.world().sceneName()) {
        GameObject* geometry = w_.findPath(w_.sceneName() + "Geometry");
        plan_ = geometry ? geometry->getComponent<FloorPlan>() : nullptr;
        player_ = w_.findPath("Player");
        stick_ = w_.findPath("Player/PlayerUI/Joystick");
        GameObject* keys = w_.findPath("LevelHud/Keys/Digit");
        GameObject* books = w_.findPath("LevelHud/Books/Digit");
        keys_ = keys ? keys->getComponent<game::CountKey>() : nullptr;
        books_ = books ? books->getComponent<game::Counter>() : nullptr;
        GameObject* camera = w_.findPath("Player/Head/HeadBob/Main Camera");
        GameObject* look = w_.findPath("Player/PlayerUI/LookArea");
        GameObject* ui = w_.findPath("Player/PlayerUI");
        follow_ = camera ? camera->getComponent<game::CameraFollowExample>() : nullptr;
        area_ = look ? look->getComponent<TouchLookArea>() : nullptr;
        canvas_ = ui ? ui->getComponent<Canvas>() : nullptr;
        for (const std::string& tag : kDoorTags)
            for (GameObject* d : w_.findAllWithTag(tag)) doors_.emplace_back(d);
        for (const std::string& tag : kWardrobeTags)
            for (GameObject* d : w_.findAllWithTag(tag)) wardrobes_.emplace_back(d);
        for (const char* tag : {"key", "book"})
            for (GameObject* item : w_.findAllWithTag(tag)) items_.emplace_back(item);
    }
    bool ready() const {
        return plan_ && player_ && stick_ && keys_ && books_ && follow_ && area_ && canvas_;
    }

    int keys() const { return static_cast<int>(keys_->keys); }
    int books() const { return static_cast<int>(books_->counter); }
    Vec3 position() const { return player_->transform().position(); }
    float yaw() const { return yawOf(player_->transform().forward()); }
    double finalTouch() const { return finalTouch_; }
    // Called after each key or book it picks up, with how many it has picked up so far.
    std::function<void(int)> afterPickUp;
    int pickedUp() const { return pickedUp_; }
    const std::vector<std::string>& diary() const { return diary_; }

    // Degrees to turn (positive to the right) to face a point.
    float bearing(const Vec3& to) const { return wrap(yawOf(to - position()) - yaw()); }

    // Turns on the spot until facing a point.
    bool face(const Vec3& target, float within = 2.0f) {
        for (int i = 0; i < 180 && !ended_; ++i) {
            const float off = bearing(target);
            if (std::abs(off) < within) return true;
            frame(off, 0);
        }
        return false;
    }

    // ---- touches ----

    // One frame of steering: a turn of about `turn` degrees (positive to the right), the stick
    // pushed `forward` (0..1) ahead.
    void frame(float turn, float forward) {
        if (ended_) return;
        steerStick(forward);
        steerLook(turn);
        rt_.step();
        // Death leaves for the menu: nothing the bot held onto is there any more.
        if (w_.sceneName() != scene_) ended_ = true;
    }
    bool ended() const { return ended_; }
    void idle(double seconds) {
        for (int i = 0; i < std::lround(seconds * 60); ++i) frame(0, 0);
    }
    // Lifts every finger, as a player does once the controls are gone.
    void letGo() {
        if (stickDown_) Input::Driver::touchUp(kStickFinger, stickAt_);
        if (lookDown_) Input::Driver::touchUp(kLookFinger, lookAt_);
        stickDown_ = lookDown_ = false;
        rt_.step();
    }

    // ---- the play-through ----

    // Fetches the nearest item a route reaches, else opens the nearest door it may open, until
    // it has opened the final door. "" when it did; otherwise what went wrong.
    std::string playThrough() {
        for (int guard = 0; guard < 64; ++guard) {
            if (ended_) return "the level ended before the final door";
            std::vector<Cell> best;
            GameObject* item = nullptr;
            for (auto& i : items_) {
                if (!i) continue;
                auto path = route(nearGoal(i->transform().position()));
                if (!path.empty() && (best.empty() || path.size() < best.size()))
                    best = path, item = i.get();
            }
            if (item) {
                if (std::string e = fetch(item, best); !e.empty()) return e;
                continue;
            }
            GameObject* door = nullptr;
            for (auto& d : doors_) {
                if (!d || !closed(*d)) continue;
                if (among(d->tag(), kLockedTags) && keys() == 0) continue;
                if (d->tag() == "headdoor" && books() < 8) continue;
                auto path = route([&](const Cell& n) {
                    for (const Cell& m : neighbours(n))
                        if (closedDoorAt(m) == d.get()) return true;
                    return false;
                });
                if (!path.empty() && (best.empty() || path.size() < best.size()))
                    best = path, door = d.get();
            }
            // Vorrelle standing in the way: a look at her and a look away send her off.
            if (!door && blockedDodges_ < 12 && dodge()) {
                ++blockedDodges_;
                continue;
            }
            if (!door)
                return "nothing left to reach with " + std::to_string(books()) + " books and " +
                       std::to_string(keys()) + " keys";
            const bool last = door->tag() == "headdoor";
            if (std::string e = follow(best); !e.empty()) return e + " (to " + name(*door) + ")";
            if (std::string e = open(*door); !e.empty()) return e;
            if (last) return "";
        }
        return "the route never ended";
    }

    int dodges() const { return dodges_; }

  private:
    static std::string name(GameObject& o) { return o.parent() ? o.parent()->name() : o.name(); }

    // Turns its back on her and waits for her to go.
    void turnAway() {
        GameObject* her = w_.findPath("Vorrelle");
        if (!her || !her->activeInHierarchy()) return;
        const Vec3 at = her->transform().position();
        face(position() - (at - position()), 10);
        idle(1.0);
    }
    bool herNear() const {
        GameObject* her = w_.findPath("Vorrelle");
        return her && her->activeInHierarchy() &&
               glm::length(her->transform().position() - position()) < 9.0f;
    }
    // The look-away rule turned on her: seen, then not seen, she goes to her teleport area.
    bool dodge() {
        if (ended_) return false;
        GameObject* her = w_.findPath("Vorrelle");
        if (!her || !her->activeInHierarchy()) return false;
        const Vec3 at = her->transform().position();
        face(at, 3);
        idle(0.4);
        face(position() - (at - position()), 3);
        idle(1.5);
        return true;
    }

    // A press that begins over the 3D view also casts the interaction ray: no finger goes down
    // where that ray would meet a door or a wardrobe.
    bool harmless(Vec2 screen) const {
        Camera* camera = Camera::main();
        if (!camera) return true;
        const Ray ray = camera->screenPointToRay(screen);
        auto hit = raycast(ray.origin, ray.direction, kReach);
        return !hit || (!among(hit->gameObject->tag(), kDoorTags) &&
                        !among(hit->gameObject->tag(), kWardrobeTags));
    }

    void steerStick(float forward) {
        auto* rect = stick_->getComponent<RectTransform>();
        if (!stick_->activeInHierarchy() || !rect) return;
        const Rect r = rect->screenRect();
        UI* ui = UI::current();
        if (stickDown_ && ui && ui->pressTarget(kStickFinger) != stick_) {
            // The press was lost (the controls were taken away meanwhile): lift, press again.
            Input::Driver::touchUp(kStickFinger, stickAt_);
            stickDown_ = false;
            return;
        }
        if (!stickDown_) {
            if (!harmless(r.center())) return;
            stickAt_ = r.center();
            Input::Driver::touchDown(kStickFinger, stickAt_);
            stickDown_ = true;
            return;
        }
        // The stick reads the finger's offset from its centre in widths of the background.
        const Vec2 want = r.center() + Vec2(0, forward * r.width);
        if (glm::length(want - stickAt_) > 0.5f) {
            stickAt_ = want;
            Input::Driver::touchMove(kStickFinger, stickAt_);
        }
    }

    // Degrees the view turns for a pixel of drag in a frame, from the look settings as they are.
    float degreesPerPixel() const {
        const float scale = canvas_->scale() > 0 ? canvas_->scale() : 1.0f;
        return game::CameraFollowExample::kDegreesPerUnit * area_->sensitivity * follow_->YawSpeed /
               60.0f / scale;
    }

    void steerLook(float turn) {
        const float perPixel = degreesPerPixel();
        if (perPixel <= 0) return;
        const float dx = std::clamp(turn * 0.8f / perPixel, -48.0f, 48.0f);
        if (std::abs(dx) < 0.5f) return;
        const float lo = 0.55f * Screen::width(), hi = 0.97f * Screen::width();
        UI* ui = UI::current();
        const bool lost = ui && ui->pressTarget(kLookFinger) != &area_->gameObject();
        if (lookDown_ && (lost || lookAt_.x + dx < lo || lookAt_.x + dx > hi)) {
            Input::Driver::touchUp(kLookFinger, lookAt_);
            lookDown_ = false;
            return;
        }
        if (!lookDown_) {
            // Down at the side that leaves room for the turn, in the lower half of the view.
            for (float y : {0.35f, 0.2f, 0.6f}) {
                const Vec2 p(dx > 0 ? lo + 10 : hi - 10, y * Screen::height());
                if (harmless(p)) {
                    lookAt_ = p;
                    Input::Driver::touchDown(kLookFinger, p);
                    lookDown_ = true;
                    return;
                }
            }
            return;
        }
        lookAt_.x += dx;
        Input::Driver::touchMove(kLookFinger, lookAt_);
    }

    // ---- the floor plan as a grid of cells ----

    Vec3 waypoint(const Cell& n) const {
        return plan_->transform().transformPoint(plan_->plan.passageCentre(n.s, n.r, n.c)) +
               Vec3(0, 0.9f, 0);
    }
    int storeyOf(float y) const {
        int best = -1;
        const auto& storeys = plan_->plan.storeys;
        for (int s = 0; s < static_cast<int>(storeys.size()); ++s)
            if (storeys[s].baseY <= y && (best < 0 || storeys[s].baseY > storeys[best].baseY))
                best = s;
        return best;
    }
    Cell here() const {
        const Vec3 p = position();
        Cell n{storeyOf(p.y - 0.5f), 0, 0};
        plan_->cellAt(n.s, p, n.r, n.c);
        return n;
    }
    static Collider* leaf(GameObject& door) {
        for (auto* c : door.getComponents<Collider>())
            if (!c->isTrigger) return c;
        return nullptr;
    }
    bool closed(GameObject& door) const {
        return among(door.tag(), kDoorTags) || among(door.tag(), kWardrobeTags);
    }
    GameObject* closedDoorAt(const Cell& n) const {
        const Vec3 p = waypoint(n);
        for (auto& d : doors_) {
            Vec3 lo, hi;
            Collider* c = d ? leaf(*d) : nullptr;
            if (c && closed(*d) && c->bounds(lo, hi) && p.x > lo.x && p.x < hi.x && p.z > lo.z &&
                p.z < hi.z && p.y > lo.y && p.y < hi.y)
                return d.get();
        }
        return nullptr;
    }
    bool isDoor(const GameObject& o) const {
        return std::any_of(doors_.begin(), doors_.end(), [&](auto& d) { return d.get() == &o; });
    }
    // Furniture, a closed gate or Vorrelle herself in a cell (a flight of stairs holds only its
    // own slope).
    bool blocked(const Cell& n) const {
        if (plan_->plan.cell(n.s, n.r, n.c).kind == CellKind::Stairs) return false;
        for (float h : {-0.4f, 0.4f})
            for (Collider* c : overlapSphere(waypoint(n) + Vec3(0, h, 0), 0.3f)) {
                if (c->isTrigger || &c->gameObject() == player_ || isDoor(c->gameObject()))
                    continue;
                return true;
            }
        return false;
    }
    bool standable(const Cell& n) const {
        return plan_->plan.walkable(n.s, n.r, n.c) && !blocked(n) && !closedDoorAt(n);
    }
    // The four cells beside a cell, and the other end of a flight of stairs.
    std::vector<Cell> neighbours(const Cell& n) const {
        const FloorPlanData& plan = plan_->plan;
        std::vector<Cell> out;
        const int dr[4] = {-1, 1, 0, 0}, dc[4] = {0, 0, -1, 1};
        for (int k = 0; k < 4; ++k) out.push_back({n.s, n.r + dr[k], n.c + dc[k]});
        auto head = [&](const Cell& m, Cell& top) {
            const FloorSymbol& sym = plan.cell(m.s, m.r, m.c);
            if (sym.kind != CellKind::Stairs) return false;
            const int r = m.r + (sym.ascend == PlanDirection::North   ? -1
                                 : sym.ascend == PlanDirection::South ? 1
                                                                      : 0);
            const int c = m.c + (sym.ascend == PlanDirection::East   ? 1
                                 : sym.ascend == PlanDirection::West ? -1
                                                                     : 0);
            if (plan.cell(m.s, r, c).kind == CellKind::Stairs) return false;
            top = {plan.storeyAbove(m.s), r, c};
            return true;
        };
        Cell top{};
        if (head(n, top)) out.push_back(top);
        for (int s = 0; s < static_cast<int>(plan.storeys.size()); ++s)
            if (plan.storeyAbove(s) == n.s)
                for (int k = 0; k < 4; ++k) {
                    const Cell below{s, n.r - dr[k], n.c - dc[k]};
                    if (head(below, top) && top == n) out.push_back(below);
                }
        return out;
    }
    // Shortest walk over standable cells to the first cell `goal` accepts (empty: none).
    std::vector<Cell> route(const std::function<bool(const Cell&)>& goal) const {
        const Cell from = here();
        std::map<Cell, Cell> back{{from, from}};
        std::deque<Cell> open{from};
        while (!open.empty()) {
            const Cell n = open.front();
            open.pop_front();
            if (goal(n)) {
                std::vector<Cell> path{n};
                while (!(path.back() == from)) path.push_back(back.at(path.back()));
                std::reverse(path.begin(), path.end());
                return path;
            }
            for (const Cell& m : neighbours(n))
                if (!back.count(m) && standable(m)) {
                    back[m] = n;
                    open.push_back(m);
                }
        }
        return {};
    }
    std::function<bool(const Cell&)> nearGoal(const Vec3& at) const {
        const int storey = storeyOf(at.y);
        return [this, at, storey](const Cell& n) {
            const Vec3 c = plan_->cellCentre(n.s, n.r, n.c);
            return n.s == storey && std::abs(c.x - at.x) < 1.6f && std::abs(c.z - at.z) < 1.6f;
        };
    }

    // ---- moving ----

    // Whether the player has its controls (a scripted scene may take them away for a while).
    bool controlled() const {
        auto* walk = player_->getComponent<game::FPSControllerNEW>();
        return stick_->activeInHierarchy() && walk && walk->enabled();
    }
    // Walks to a point's x and z: turns while far off the heading, slows near the goal. Time
    // without controls does not count.
    bool walkTo(const Vec3& target, float near, double seconds, float pace = 0.9f) {
        float closest = 1e9f;
        int sinceCloser = 0, without = 0;
        for (int i = 0; i < std::lround(seconds * 60); ++i) {
            if (ended_) return false;
            if (!controlled() && ++without < 60 * 60) {
                // The stick was reset under a held finger: lift it, to press afresh later.
                if (stickDown_) {
                    Input::Driver::touchUp(kStickFinger, stickAt_);
                    stickDown_ = false;
                }
                frame(0, 0);
                --i;
                continue;
            }
            // Seen by her (her gaze drains health): look away at once, as a player learns to.
            if (auto* h = player_->getComponent<game::PlayerHealth>();
                h && h->health < lastHealth_ - 0.01f && dodges_ < 60 && !dodging_) {
                ++dodges_;
                dodging_ = true;
                turnAway();
                dodging_ = false;
                lastHealth_ = h->health;
                closest = 1e9f;
                sinceCloser = 0;
                continue;
            }
            if (auto* h = player_->getComponent<game::PlayerHealth>()) lastHealth_ = h->health;
            Vec3 d = target - position();
            d.y = 0;
            const float gap = glm::length(d);
            if (gap < near) return true;
            if (gap < closest - 0.05f) closest = gap, sinceCloser = 0;
            if (++sinceCloser > 240) return false;  // four seconds without getting closer
            const float off = bearing(target);
            const float push = std::abs(off) > 30 ? 0.0f : gap < 0.6f ? 0.45f : pace;
            frame(off, push);
        }
        return false;
    }
    std::string follow(const std::vector<Cell>& path) {
        for (size_t i = 1; i < path.size(); ++i)
            if (!walkTo(waypoint(path[i]), 0.3f, 8.0) &&
                !(herNear() && blockedDodges_++ < 24 && dodge() &&
                  walkTo(waypoint(path[i]), 0.3f, 8.0)))
                return "stuck at (" + std::to_string(position().x) + ", " +
                       std::to_string(position().z) + ") on the way to storey " +
                       std::to_string(path[i].s) + " row " + std::to_string(path[i].r) +
                       " column " + std::to_string(path[i].c);
        return "";
    }

    // Faces the door's leaf and taps it where it shows on screen, once the interaction ray
    // through that point meets it within reach; steps closer while it does not.
    std::string tap(GameObject& door) {
        Collider* c = leaf(door);
        Vec3 lo, hi;
        if (!c || !c->bounds(lo, hi)) return name(door) + " has no solid leaf";
        const Vec3 centre = (lo + hi) * 0.5f;
        for (int attempt = 0; attempt < 6; ++attempt) {
            face(centre);
            idle(0.1);
            if (ended_) return "the level ended";
            Camera* camera = Camera::main();
            const Vec3 s = camera->worldToScreenPoint(centre);
            const Vec2 at(s.x, s.y);
            const Ray ray = camera->screenPointToRay(at);
            auto hit = raycast(ray.origin, ray.direction, kReach);
            if (s.z > 0 && hit && hit->gameObject == &door) {
                const bool last = door.tag() == "headdoor";
                Input::Driver::touchDown(kTapFinger, at);
                frame(0, 0);
                if (last) finalTouch_ = Time::time();
                Input::Driver::touchUp(kTapFinger, at);
                frame(0, 0);
                return "";
            }
            walkTo(centre, 1.0f, 1.0, 0.45f);
        }
        return "could not tap " + name(door) + " from (" + std::to_string(position().x) + ", " +
               std::to_string(position().z) + ")";
    }

    std::string open(GameObject& door) {
        const std::string tag = door.tag();
        const int keysBefore = keys();
        if (std::string e = tap(door); !e.empty()) return e;
        diary_.push_back("open " + name(door));
        if (tag == "headdoor") return door.tag() == "Untagged" ? "" : "the final door stayed shut";
        auto* anim = door.getComponent<Animation>();
        for (int i = 0; i < 240 && !ended_ && (closed(door) || (anim && anim->isPlaying())); ++i)
            frame(0, 0);
        if (ended_) return "the level ended";
        if (closed(door)) return name(door) + " did not open";
        if (among(tag, kLockedTags) && keys() != keysBefore - 1)
            return name(door) + " did not use up a key";
        return "";
    }

    std::string fetch(GameObject* item, const std::vector<Cell>& path) {
        Ref<GameObject> it(item);
        const Vec3 at = item->transform().position();
        const std::string what = item->name();
        if (std::string e = follow(path); !e.empty()) return e + " (fetching " + what + ")";
        // Something kept in a wardrobe: its door is opened first.
        for (auto& wardrobe : wardrobes_) {
            if (!wardrobe || !closed(*wardrobe)) continue;
            if (glm::length(wardrobe->transform().position() - at) > 1.5f) continue;
            if (std::string e = tap(*wardrobe); !e.empty()) return e;
            diary_.push_back("open " + name(*wardrobe));
            idle(1.5);
        }
        if (ended_) return "the level ended";
        const int before = books() + keys();
        face(at, 5);
        walkTo(at, 0.05f, 3.0, 0.45f);
        if (ended_) return "the level ended";
        if (it) return "walked up to " + what + " but did not pick it up";
        if (books() + keys() != before + 1) return "picking up " + what + " counted nothing";
        diary_.push_back(what);
        ++pickedUp_;
        if (afterPickUp) afterPickUp(pickedUp_);
        return "";
    }

    Runtime& rt_;
    World& w_;
    std::string scene_;
    bool ended_ = false;
    FloorPlan* plan_ = nullptr;
    GameObject* player_ = nullptr;
    GameObject* stick_ = nullptr;
    game::CountKey* keys_ = nullptr;
    game::Counter* books_ = nullptr;
    Ref<game::CameraFollowExample> follow_;
    Ref<TouchLookArea> area_;
    Ref<Canvas> canvas_;
    std::vector<Ref<GameObject>> doors_, wardrobes_, items_;
    bool stickDown_ = false, lookDown_ = false;
    Vec2 stickAt_{0}, lookAt_{0};
    double finalTouch_ = -1;
    int pickedUp_ = 0;
    int dodges_ = 0, blockedDodges_ = 0;
    float lastHealth_ = 100;
    bool dodging_ = false;
    std::vector<std::string> diary_;
};

struct Play {
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());  // no interstitial is ready
    Runtime rt;
    World& w = rt.world();

    explicit Play(std::uint64_t seed) : rt(seeded(seed)) {}
    static RuntimeOptions seeded(std::uint64_t seed) {
        RuntimeOptions o;
        o.seeded = true;
        o.seed = seed;
        return o;
    }
    // A tap on a menu button where it shows on screen.
    void press(const std::string& path) {
        GameObject* o = w.findPath(path);
        Vec2 at;
        ASSERT_TRUE(o && rt.locatePress(*o, at)) << path;
        Input::Driver::touchDown(3, at);
        rt.step();
        Input::Driver::touchUp(3, at);
        rt.step();
    }
    // From the menu into a cellar (already unlocked) on the difficulty of `button`.
    void startLevel(const std::string& scene, const std::string& button) {
        Prefs::setInt("GDPRoption", 1);
        ASSERT_TRUE(rt.loadScene("Menu"));
        rt.runFor(0.5);
        press("Canvas/MainMenu/Play");
        press("Canvas/LevelsMenu/" + scene);
        press("Canvas/DifficultyMenu/" + button);
        ASSERT_TRUE(rt.runUntil([&] { return w.sceneName() == scene; }, 1));
    }
    void startLevel1(const std::string& button) { startLevel("Level1", button); }
    std::string field(const std::string& path) {
        std::string value;
        EXPECT_TRUE(readFieldByPath(w, path, value)) << value;
        return value;
    }
    void set(const std::string& assignment) {
        std::string error;
        EXPECT_TRUE(setFieldByPath(w, assignment, error)) << error;
    }
    void TearDownPlay() {
        game::BetweenScenesValues::choose(game::BetweenScenesValues::Difficulty::None);
    }
};

struct Level1Play : Play, ::testing::Test {
    Level1Play() : Play(11) {}
    void TearDown() override { TearDownPlay(); }
};

// The prison block on one difficulty under one seed of its random set-ups.
struct Level2Play : Play, ::testing::TestWithParam<std::tuple<std::string, int>> {
    Level2Play() : Play(static_cast<std::uint64_t>(std::get<1>(GetParam()))) {}
    void TearDown() override { TearDownPlay(); }
};

}  // namespace

TEST_F(Level1Play, FromTheSpawnPointToTheFinalDoorByTouchesAndPaidOnTheWayOut) {
    Prefs::setInt("stcPoints", 120);
    ASSERT_NO_FATAL_FAILURE(startLevel1("Medium"));
    // Vorrelle is held back before she starts: she neither walks, nor reappears, nor sees.
    for (const char* f :
         {"moveSpeed=0", "minimumRange=0", "middleRange=0", "maximumRange=0", "youAreDead=true"})
        set(std::string("Vorrelle.NPCMovement.") + f);
    const int reward = std::stoi(field("VorrelleEnd.VorrelleEndScript.mediumPoints"));
    EXPECT_GT(reward, 0);
    ads.calls.clear();
    rt.runFor(1.0);  // the fade from black
    const double start = Time::time();

    LogCapture log;
    Bot bot(rt);
    ASSERT_TRUE(bot.ready());
    const Vec3 spawn = w.findPath("PlayerSpawn")->transform().position();
    EXPECT_LT(glm::length(bot.position() - spawn), 0.3f);
    const std::string outcome = bot.playThrough();
    ASSERT_EQ(outcome, "") << ::testing::PrintToString(bot.diary());
    EXPECT_EQ(bot.books(), 8);
    ASSERT_GT(bot.finalTouch(), 0);
    const int loadsBefore = ads.count("loadInterstitial");
    bot.letGo();
    RecordProperty("route", ::testing::PrintToString(bot.diary()));
    RecordProperty("seconds_to_final_door", std::to_string(bot.finalTouch() - start));

    ASSERT_TRUE(rt.runUntil([&] { return log.containsInfo("scene Menu loaded"); }, 16));
    const double left = Time::time() - bot.finalTouch();
    EXPECT_NEAR(left, 14.0, kFrame + 1e-6);
    EXPECT_EQ(w.sceneName(), "Menu");
    EXPECT_EQ(Prefs::getInt("stcPoints"), 120 + reward);
    EXPECT_EQ(ads.count("loadInterstitial"), loadsBefore + 1);  // asked for on the way out
    EXPECT_EQ(ads.count("showInterstitial"), 0);
    EXPECT_EQ(log.warningCount(), 0);
    std::printf("Level1 played in %.1f s of game time: %s; menu %.3f s after the last touch\n",
                bot.finalTouch() - start, ::testing::PrintToString(bot.diary()).c_str(), left);
}

TEST_F(Level1Play, MeetingVorrelleOnHardKillsAndTheMenuFollowsTenSecondsAfterDeath) {
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(startLevel1("Hard"));
    GameObject* vorrelle = w.findPath("Vorrelle");
    GameObject* lookAt = w.findPath("Vorrelle/LookAt");
    auto* health = w.findPath("Player")->getComponent<game::PlayerHealth>();
    auto* npc = vorrelle->getComponent<game::NPCMovement>();
    ASSERT_TRUE(lookAt && health && npc);
    Bot bot(rt);
    ASSERT_TRUE(bot.ready());

    // The player turns from the wall behind it, waits until she reappears close by on her
    // timer, then turns round to her.
    ASSERT_TRUE(bot.face(bot.position() + Vec3(-5, 0, 0)));
    auto near = [&] { return glm::length(vorrelle->transform().position() - bot.position()) < 4; };
    for (int i = 0; i < 40 * 60 && !near(); ++i) bot.idle(kFrame);
    ASSERT_TRUE(near()) << "she never came";
    EXPECT_TRUE(log.containsInfo("HARD"));
    for (int i = 0; i < 240 && health->health >= 100; ++i)
        bot.frame(bot.bearing(lookAt->transform().position()), 0);
    ASSERT_LT(health->health, 100) << "she was never seen";
    const double seen = Time::time();
    bot.letGo();

    // Hard's drain takes the player down in 100 / rate seconds, and there is no way back.
    ASSERT_TRUE(rt.runUntil([&] { return health->deadPlayer; }, 5));
    const double death = Time::time();
    EXPECT_NEAR(death - seen, 100.0 / npc->killTimeShortDist, 0.1);
    EXPECT_TRUE(w.findPath("Level1Screens/Death/Face")->activeSelf());
    EXPECT_FALSE(vorrelle->activeSelf());
    log.clear();
    ASSERT_TRUE(rt.runUntil([&] { return log.containsInfo("scene Menu loaded"); }, 11));
    EXPECT_NEAR(Time::time() - death, 10.0, kFrame + 1e-6);
    EXPECT_EQ(w.sceneName(), "Menu");
    EXPECT_EQ(ads.count("showInterstitial"), 0);
    std::printf("On Hard: seen at %.2f s, dead %.2f s later, menu %.3f s after death\n", seen,
                death - seen, Time::time() - death);
}

// The back key's question and the options menu come up over the death screen and answer the
// player's touches; closing them lets the death run on without giving the controls back.
TEST_F(Level1Play, DialogsAnswerOverTheDeathScreenAndLeaveItTheControls) {
    ASSERT_NO_FATAL_FAILURE(startLevel1("Easy"));
    set("Vorrelle.NPCMovement.youAreDead=true");
    rt.runFor(1.0);
    auto* health = w.findPath("Player")->getComponent<game::PlayerHealth>();
    ASSERT_TRUE(health);
    health->health = 0;
    rt.step();
    ASSERT_TRUE(health->deadPlayer);
    const double death = Time::time();
    rt.runFor(1.0);
    ASSERT_TRUE(w.findPath("Level1Screens/Death/Face")->activeInHierarchy());
    auto controlsAway = [&] {
        for (const char* c :
             {"Player/PlayerUI/Joystick", "Player/PlayerUI/LookArea", "LevelHud/OptionButton"})
            if (w.findPath(c)->activeInHierarchy()) return false;
        return !w.findPath("Player/Head/HeadBob/Main Camera")
                    ->getComponent<game::CameraFollowExample>()
                    ->enabled();
    };
    ASSERT_TRUE(controlsAway());

    Input::Driver::key(Key::Escape, true);
    rt.step();
    Input::Driver::key(Key::Escape, false);
    rt.step();
    EXPECT_EQ(Time::timeScale(), 0);
    ASSERT_TRUE(w.findPath("LevelHud/QuitMenu")->activeInHierarchy());
    press("LevelHud/QuitMenu/Dialog/Stay");
    EXPECT_FALSE(w.findPath("LevelHud/QuitMenu")->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(controlsAway());

    AppEvents::notifyPause(true);
    rt.step();
    AppEvents::notifyPause(false);
    ASSERT_TRUE(w.findPath("LevelHud/Options")->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0);
    press("LevelHud/Options/Dialog/Settings");  // the settings page stands over the death too
    ASSERT_TRUE(w.findPath("LevelHud/Settings")->activeInHierarchy());
    press("LevelHud/Settings/Dialog/Back");
    ASSERT_TRUE(w.findPath("LevelHud/Options")->activeInHierarchy());
    press("LevelHud/Options/Dialog/Resume");
    EXPECT_FALSE(w.findPath("LevelHud/Options")->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(controlsAway());

    // Ten seconds of the death's own time after all.
    ASSERT_TRUE(rt.runUntil([&] { return w.sceneName() == "Menu"; }, 10));
    EXPECT_NEAR(Time::time() - death, 10.0, 3 * kFrame);
}

// Won from the menu by touches on each difficulty, the balance rising by that difficulty's
// reward. On Easy Vorrelle stalks the bot for the first half of its pick-ups, and the bot keeps
// alive by her own rule: it turns its back when her gaze drains it, and looks at her and away
// again when she stands in its way. It cannot outwit her for long, so she is then held back in a
// barred cell the route never enters; on Medium and Hard she is held back from the start.
TEST_P(Level2Play, WonFromTheMenuByTouchesAndPaidTheLevelsReward) {
    const std::string difficulty = std::get<0>(GetParam());
    Prefs::setInt("stcPoints", 500);
    Prefs::setInt("lv2Unlocked", 1);
    ASSERT_NO_FATAL_FAILURE(startLevel("Level2", difficulty));
    auto holdBack = [&] {
        for (const char* f : {"moveSpeed=0", "minimumRange=0", "middleRange=0", "maximumRange=0",
                              "youAreDead=true"})
            set(std::string("Vorrelle.NPCMovement.") + f);
    };
    const bool easy = difficulty == "Easy";
    if (!easy) holdBack();
    std::string key = difficulty;
    key[0] = static_cast<char>(std::tolower(key[0]));
    const int reward = std::stoi(field("VorrelleEnd.VorrelleEndScript." + key + "Points"));
    rt.runFor(1.0);
    const double start = Time::time();

    LogCapture log;
    Bot bot(rt);
    ASSERT_TRUE(bot.ready());
    const int items =
        static_cast<int>(w.findAllWithTag("key").size() + w.findAllWithTag("book").size());
    double liveUntil = easy ? -1 : start;
    auto* health = w.findPath("Player")->getComponent<game::PlayerHealth>();
    float lowest = 100;
    bot.afterPickUp = [&](int n) {
        lowest = std::min(lowest, health->health);
        if (easy && liveUntil < 0 && 2 * n >= items) {
            liveUntil = Time::time();
            holdBack();
            // Out of the way, in a barred cell the route never enters.
            w.findPath("Vorrelle")->transform().setPosition({12.5f, -2.152f, -4.5f});
            w.module<Physics>()->syncTransforms();
        }
    };
    const std::string outcome = bot.playThrough();
    ASSERT_EQ(outcome, "") << ::testing::PrintToString(bot.diary());
    EXPECT_EQ(bot.books(), 8);
    bot.letGo();
    ASSERT_TRUE(rt.runUntil([&] { return log.containsInfo("scene Menu loaded"); }, 16));
    EXPECT_EQ(Prefs::getInt("stcPoints"), 500 + reward);
    std::printf(
        "Level2 on %s, seed %d: won in %.1f s, Vorrelle live for %.1f s (%d of %d pick-ups, "
        "%d dodges), lowest health %.0f: %s\n",
        difficulty.c_str(), std::get<1>(GetParam()), bot.finalTouch() - start, liveUntil - start,
        easy ? (items + 1) / 2 : 0, items, bot.dodges(), lowest,
        ::testing::PrintToString(bot.diary()).c_str());
    RecordProperty("seconds_vorrelle_live", std::to_string(liveUntil - start));
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Level2Play,
                         ::testing::Combine(::testing::Values("Easy", "Medium", "Hard"),
                                            ::testing::Values(21, 22)),
                         [](const auto& run) {
                             return std::get<0>(run.param) + "Seed" +
                                    std::to_string(std::get<1>(run.param));
                         });

// The family vault on one difficulty under one seed of its draws (where the crypt key, the face,
// the bang and the rising head are).
struct Level3Play : Play, ::testing::TestWithParam<std::tuple<std::string, int>> {
    Level3Play() : Play(static_cast<std::uint64_t>(std::get<1>(GetParam()))) {}
    void TearDown() override { TearDownPlay(); }
};

// Won from the menu by touches through the crypt gate, which lifting the crypt key winds up, to
// the tomb door; the balance rises by the difficulty's reward. On Easy Vorrelle stalks the bot
// for the first half of its pick-ups, and it keeps alive by looking away; the bot cannot outwit
// her for long, so she is then held back in the antechamber the route has left behind; on
// Medium and Hard she is held back from the start.
TEST_P(Level3Play, WonFromTheMenuByTouchesThroughTheGateAndPaidTheLevelsReward) {
    constexpr int kLivePickUps = 6;
    const std::string difficulty = std::get<0>(GetParam());
    Prefs::setInt("stcPoints", 700);
    Prefs::setInt("lv3Unlocked", 1);
    ASSERT_NO_FATAL_FAILURE(startLevel("Level3", difficulty));
    auto holdBack = [&] {
        for (const char* f : {"moveSpeed=0", "minimumRange=0", "middleRange=0", "maximumRange=0",
                              "youAreDead=true"})
            set(std::string("Vorrelle.NPCMovement.") + f);
    };
    const bool easy = difficulty == "Easy";
    if (!easy) holdBack();
    std::string key = difficulty;
    key[0] = static_cast<char>(std::tolower(key[0]));
    const int reward = std::stoi(field("VorrelleEnd.VorrelleEndScript." + key + "Points"));
    rt.runFor(1.0);
    const double start = Time::time();
    const std::string draw = "crypt key at place " + field("CryptKeys.RandomObjectPlace.number") +
                             ", face " + field("Staged/Faces.RandomFaceScare.number");

    LogCapture log;
    Bot bot(rt);
    ASSERT_TRUE(bot.ready());
    double liveUntil = easy ? -1 : start;
    int liveFor = 0;
    auto* health = w.findPath("Player")->getComponent<game::PlayerHealth>();
    float lowest = 100;
    bot.afterPickUp = [&](int n) {
        lowest = std::min(lowest, health->health);
        if (easy && liveUntil < 0 && n >= kLivePickUps) {
            liveUntil = Time::time();
            liveFor = n;
            holdBack();
            // Back in the antechamber, which the route has left behind for good.
            w.findPath("Vorrelle")->transform().setPosition({2.5f, -2.152f, -6.5f});
            w.module<Physics>()->syncTransforms();
        }
    };
    const std::string outcome = bot.playThrough();
    ASSERT_EQ(outcome, "") << ::testing::PrintToString(bot.diary());
    EXPECT_EQ(bot.books(), 8);
    EXPECT_EQ(w.findPath("CryptGate/Gate"), nullptr) << "the gate still stands";
    bot.letGo();
    ASSERT_TRUE(rt.runUntil([&] { return log.containsInfo("scene Menu loaded"); }, 16));
    EXPECT_NEAR(Time::time() - bot.finalTouch(), 14.0, kFrame + 1e-6);
    EXPECT_EQ(Prefs::getInt("stcPoints"), 700 + reward);
    std::printf(
        "Level3 on %s, seed %d (%s): won in %.1f s, Vorrelle live for %.1f s (%d pick-ups, %d "
        "dodges), lowest health %.0f: %s\n",
        difficulty.c_str(), std::get<1>(GetParam()), draw.c_str(), bot.finalTouch() - start,
        liveUntil - start, liveFor, bot.dodges(), lowest,
        ::testing::PrintToString(bot.diary()).c_str());
    RecordProperty("seconds_vorrelle_live", std::to_string(liveUntil - start));
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Level3Play,
                         ::testing::Combine(::testing::Values("Easy", "Medium", "Hard"),
                                            ::testing::Values(3, 8)),
                         [](const auto& run) {
                             return std::get<0>(run.param) + "Seed" +
                                    std::to_string(std::get<1>(run.param));
                         });
