#include "game/autoplay/Autoplayer.h"

#include <algorithm>
#include <cmath>

#include "engine/ads/HouseAdScreen.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchLookArea.h"
#include "engine/ui/UI.h"
#include "game/autoplay/LevelMap.h"
#include "game/health/PlayerHealth.h"
#include "game/monster/NPCMovement.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/NewJoystickScript.h"
#include "game/world/CountKey.h"
#include "game/world/Counter.h"

using namespace engine;

namespace game {
namespace {

constexpr int kStickFinger = 0, kLookFinger = 1, kTapFinger = 2, kMenuFinger = 3;
constexpr float kReach = 3.0f;  // the interaction ray's length
// How long a plan may wait for the controls a scripted scene took away.
constexpr double kLongestTakeover = 60;

float yawOf(const Vec3& v) {
    return glm::degrees(std::atan2(v.x, v.z));
}
float wrap(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

template <class T>
void collect(GameObject& o, std::vector<T*>& out) {
    if (!o.activeInHierarchy()) return;
    for (T* c : o.getComponents<T>()) out.push_back(c);
    for (GameObject* child : o.children()) collect(*child, out);
}
template <class T>
std::vector<T*> all(World& w) {
    std::vector<T*> found;
    for (GameObject* root : w.roots()) collect(*root, found);
    return found;
}
template <class T>
T* first(World& w) {
    std::vector<T*> found = all<T>(w);
    return found.empty() ? nullptr : found.front();
}

std::string name(GameObject& o) {
    return o.parent() ? o.parent()->name() : o.name();
}
std::string at(const Vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

// What stands between two points at chest height, for the report of a walk that got stuck.
std::string blockedBy(Vec3 from, Vec3 to) {
    to.y = from.y;
    const Vec3 d = to - from;
    const float gap = glm::length(d);
    if (gap < 1e-3f) return "";
    // A body as wide as the player's, from its knees up: not its own capsule.
    for (float up : {-0.5f, 0.0f, 0.5f}) {
        auto hit = sphereCast(from + Vec3(0, up, 0) - d / gap * 0.3f, 0.3f, d / gap, gap + 0.8f);
        if (hit && hit->gameObject->compareTag("Player")) continue;
        if (hit) return ", blocked by " + hit->gameObject->name();
    }
    return "";
}

}  // namespace

const char* difficultyName(Difficulty d) {
    return d == Difficulty::Easy ? "Easy" : d == Difficulty::Medium ? "Medium" : "Hard";
}

// What the player sees of the level: found by component type, so any level with a player rig,
// a level head-up display and Vorrelle will do.
struct Autoplayer::Eyes {
    Ref<GameObject> player, stick;
    Ref<FPSControllerNEW> walk;
    Ref<CountKey> keys;
    Ref<Counter> books;
    Ref<CameraFollowExample> follow;
    Ref<TouchLookArea> area;
    Ref<PlayerHealth> health;
    Ref<NPCMovement> vorrelle;
    std::vector<Ref<GameObject>> items;

    explicit Eyes(World& w) {
        walk = first<FPSControllerNEW>(w);
        if (walk) player = &walk->gameObject();
        if (walk && walk->joystick) stick = &walk->joystick->gameObject();
        keys = first<CountKey>(w);
        books = first<Counter>(w);
        follow = first<CameraFollowExample>(w);
        area = first<TouchLookArea>(w);
        health = player ? player->getComponent<PlayerHealth>() : nullptr;
        if (!health) health = first<PlayerHealth>(w);
        vorrelle = first<NPCMovement>(w);
        for (const char* tag : {"key", "book"})
            for (GameObject* item : w.findAllWithTag(tag)) items.emplace_back(item);
    }
    bool ready() const {
        return player && stick && walk && keys && books && follow && area && health;
    }
    int keyCount() const { return keys->keys; }
    int bookCount() const { return books->counter; }
    Vec3 position() const { return player->transform().position(); }
    float yaw() const { return yawOf(player->transform().forward()); }
    float bearing(const Vec3& to) const { return wrap(yawOf(to - position()) - yaw()); }
};

Autoplayer::Autoplayer(Runtime& runtime, AutoplaySettings settings)
    : rt_(runtime),
      settings_(std::move(settings)),
      random_(settings_.seed * 0x9e3779b97f4a7c15ull + 7) {}

Autoplayer::~Autoplayer() {
    frames_.drop();
    plan_.reset();
}

void Autoplayer::frame() {
    if (outcome_ == Outcome::HandedOver) return;
    feeding_ = true;
    if (eyes_ && eyes_->health) {
        lastHealth_ = health_;
        health_ = eyes_->health->health;
    }
    if (!plan_) {
        plan_ = std::make_unique<PlanTask<>>(play());
        plan_->start();
    } else {
        frames_.resume();
    }
    feeding_ = false;
    if (plan_->done()) {
        try {
            plan_->check();
        } catch (const std::exception& e) {
            outcome_ = Outcome::Stuck;
            problem_ = e.what();
        }
    }
}

bool Autoplayer::finished() const {
    return plan_ && plan_->done();
}

void Autoplayer::handOver() {
    if (outcome_ == Outcome::HandedOver) return;
    feeding_ = true;
    letGo();
    feeding_ = false;
    frames_.drop();
    outcome_ = Outcome::HandedOver;
}

// ---- the whole run ----

PlanTask<> Autoplayer::play() {
    if (!co_await throughMenu()) co_return;
    const std::string problem = co_await playLevel();
    letGo();
    if (outcome_ == Outcome::Playing) {
        outcome_ = Outcome::Stuck;
        problem_ = problem.empty() ? "the level did not end" : problem;
        co_return;
    }
    // The way out: the death sequence or the end set piece leaves for the menu by itself, with
    // an advertisement on the way to be closed once it lets itself be.
    for (int i = 0; i < 60 * 60 && rt_.world().sceneName() != "Menu"; ++i) {
        if (Button* close = closableAd()) {
            co_await press(close->gameObject());
            continue;
        }
        co_await frames_.next();
    }
}

Button* Autoplayer::closableAd() const {
    for (HouseAdScreen* ad : all<HouseAdScreen>(rt_.world()))
        if (Button* close = ad->closeButton.get())
            if (close->gameObject().activeInHierarchy() && close->interactable) return close;
    return nullptr;
}

PlanTask<> Autoplayer::press(const std::string& path) {
    if (GameObject* o = rt_.world().findPath(path))
        co_await press(*o);
    else
        co_await frames_.next();
}

PlanTask<> Autoplayer::press(GameObject& o) {
    Vec2 p;
    if (rt_.locatePress(o, p)) {
        down(kMenuFinger, p);
        co_await frames_.next();
        Input::Driver::touchUp(kMenuFinger, p);
    }
    co_await frames_.next();
}

PlanTask<bool> Autoplayer::throughMenu() {
    World& w = rt_.world();
    for (int i = 0; i < 600 && w.sceneName() != "Menu"; ++i) co_await frames_.next();
    if (w.sceneName() != "Menu") {
        outcome_ = Outcome::Stuck;
        problem_ = "the menu never showed";
        co_return false;
    }
    co_await idle(0.5);
    auto shown = [&](const std::string& path) {
        GameObject* o = w.findPath(path);
        return o && o->activeInHierarchy();
    };
    if (shown("Canvas/Consent/Dialog/Accept")) {
        co_await press("Canvas/Consent/Dialog/Accept");
        co_await idle(0.3);
    }
    const std::string level = "Canvas/LevelsMenu/" + settings_.level;
    const std::string difficulty =
        std::string("Canvas/DifficultyMenu/") + difficultyName(settings_.difficulty);
    for (int attempt = 0; attempt < 3 && w.sceneName() == "Menu"; ++attempt) {
        if (shown("Canvas/MainMenu/Play")) co_await press("Canvas/MainMenu/Play");
        co_await idle(0.3);
        if (shown(level)) co_await press(level);
        co_await idle(0.3);
        if (shown(difficulty)) co_await press(difficulty);
        for (int i = 0; i < 120 && w.sceneName() == "Menu"; ++i) co_await frames_.next();
    }
    if (w.sceneName() != settings_.level) {
        outcome_ = Outcome::Stuck;
        problem_ = "the menu did not start " + settings_.level;
        co_return false;
    }
    co_return true;
}

// ---- fingers ----

bool Autoplayer::harmless(Vec2 screen) const {
    Camera* camera = Camera::main();
    if (!camera) return true;
    const Ray ray = camera->screenPointToRay(screen);
    auto hit = raycast(ray.origin, ray.direction, kReach);
    return !hit || (!LevelMap::among(hit->gameObject->tag(), LevelMap::doorTags()) &&
                    !LevelMap::among(hit->gameObject->tag(), LevelMap::wardrobeTags()));
}

// A finger goes down: the device in use is the touch screen, as for a person who touches it.
void Autoplayer::down(int finger, Vec2 at) {
    Input::Driver::noteDevice(Input::Device::Touch);
    Input::Driver::touchDown(finger, at);
}

void Autoplayer::letGo() {
    if (stickDown_) Input::Driver::touchUp(kStickFinger, stickAt_);
    if (lookDown_) Input::Driver::touchUp(kLookFinger, lookAt_);
    stickDown_ = lookDown_ = false;
}

void Autoplayer::steerStick(float forward) {
    auto* rect = eyes_->stick->getComponent<RectTransform>();
    if (!eyes_->stick->activeInHierarchy() || !rect) {
        // Hidden (a keyboard was in use, or the controls were taken away): a touch on the
        // left of the screen brings it back where touches are expected.
        if (stickDown_) Input::Driver::touchUp(kStickFinger, stickAt_);
        stickDown_ = false;
        return;
    }
    const Rect r = rect->screenRect();
    UI* ui = UI::current();
    if (stickDown_ && ui && ui->pressTarget(kStickFinger) != eyes_->stick.get()) {
        // The press was lost (the controls were taken away meanwhile): lift, press again.
        Input::Driver::touchUp(kStickFinger, stickAt_);
        stickDown_ = false;
        return;
    }
    if (!stickDown_) {
        if (!harmless(r.center())) return;
        stickAt_ = r.center();
        down(kStickFinger, stickAt_);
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

float Autoplayer::degreesPerPixel() const {
    Canvas* canvas = nullptr;
    if (auto* rect = eyes_->area->gameObject().getComponent<RectTransform>())
        canvas = rect->canvas();
    const float scale = canvas && canvas->scale() > 0 ? canvas->scale() : 1.0f;
    return CameraFollowExample::kDegreesPerUnit * eyes_->area->sensitivity *
           eyes_->follow->YawSpeed / 60.0f / scale;
}

void Autoplayer::steerLook(float turn, bool urgent) {
    lookBlocked_ = false;
    const float perPixel = degreesPerPixel();
    if (perPixel <= 0) return;
    const float dx = std::clamp(turn * 0.8f / perPixel, -kLookPixelsPerFrame, kLookPixelsPerFrame);
    if (std::abs(dx) < 0.5f) return;
    const float lo = 0.55f * Screen::width(), hi = 0.97f * Screen::width();
    UI* ui = UI::current();
    const bool lost = ui && ui->pressTarget(kLookFinger) != &eyes_->area->gameObject();
    if (lookDown_ && (lost || lookAt_.x + dx < lo || lookAt_.x + dx > hi)) {
        Input::Driver::touchUp(kLookFinger, lookAt_);
        lookDown_ = false;
        return;
    }
    if (!lookDown_) {
        // Down at the side that leaves room for the turn, in the lower half of the view, away
        // from any door the touch would tap. With her draining and doors wherever the finger
        // could go, it goes down anyway: a tapped door costs less than her stare.
        const float side = dx > 0 ? lo + 10 : hi - 10, inward = dx > 0 ? 1.0f : -1.0f;
        for (float in : {0.0f, 0.12f, 0.24f}) {
            for (float y : {0.35f, 0.2f, 0.6f}) {
                const Vec2 p(side + inward * in * Screen::width(), y * Screen::height());
                if (harmless(p)) {
                    lookAt_ = p;
                    down(kLookFinger, p);
                    lookDown_ = true;
                    return;
                }
            }
        }
        if (urgent) {
            lookAt_ = Vec2(side, 0.35f * Screen::height());
            down(kLookFinger, lookAt_);
            lookDown_ = true;
        } else {
            lookBlocked_ = true;
        }
        return;
    }
    lookAt_.x += dx;
    Input::Driver::touchMove(kLookFinger, lookAt_);
}

// ---- what the player notices ----

bool Autoplayer::controlled() const {
    return eyes_->stick && eyes_->walk && eyes_->follow && eyes_->stick->activeInHierarchy() &&
           eyes_->walk->enabled() && eyes_->follow->enabled();
}

bool Autoplayer::over() const {
    return finalTouch_ || !eyes_->player || !eyes_->health || !eyes_->player->activeInHierarchy() ||
           eyes_->health->deadPlayer;
}

bool Autoplayer::seesHer(float& bearing) const {
    NPCMovement* npc = eyes_->vorrelle.get();
    if (!npc || !npc->gameObject().activeInHierarchy() || !npc->enabled()) return false;
    Camera* camera = Camera::main();
    if (!camera) return false;
    GameObject& her = npc->gameObject();
    const Vec3 face = eyes_->health->target ? eyes_->health->target->transform().position()
                                            : her.transform().position() + Vec3(0, 0.6f, 0);
    // Health running out under the blood overlay while the view is pulled: she is there,
    // wherever the screen's edge cut her off.
    if (eyes_->health->health < lastHealth_) {
        bearing = eyes_->bearing(face);
        return true;
    }
    const Vec3 eye = camera->transform().position();
    // Out of her reach she only stands and watches; a player learns to let her.
    if (glm::length(face - eyes_->position()) > npc->maximumRange + 0.5f) return false;
    const Vec3 s = camera->worldToScreenPoint(face);
    if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > Screen::width() || s.y > Screen::height())
        return false;
    auto hit = linecast(eye, face);
    if (hit && hit->gameObject != &her && !hit->gameObject->isDescendantOf(her) &&
        !hit->gameObject->isDescendantOf(*eyes_->player))
        return false;
    bearing = eyes_->bearing(face);
    return true;
}

// ---- moving ----

PlanTask<> Autoplayer::step(float turn, float forward) {
    if (!over()) {
        float bearing = 0;
        const double now = Time::time();
        if (seesHer(bearing)) {
            if (noticedAt_ < 0) {
                noticedAt_ = now;
                // How long it takes to notice her and begin to turn: mostly a quick glance,
                // now and then a stare that lasts (surprise, a dark corner).
                std::uniform_real_distribution<double> quick(kReactMin, kReactMax);
                std::uniform_real_distribution<double> unit(0, 1);
                reactAfter_ = quick(random_);
                if (unit(random_) < kFreezeChance) {
                    std::uniform_real_distribution<double> freeze(kFreezeMin, kFreezeMax);
                    reactAfter_ += freeze(random_);
                }
            }
            lastSeen_ = now;
            if (now - noticedAt_ >= reactAfter_) {
                co_await lookAway();
                interrupted_ = true;
                co_return;
            }
        } else if (noticedAt_ >= 0 && now - lastSeen_ > 0.5) {
            noticedAt_ = -1;
        }
        if (!controlled()) {
            co_await waitForControl();
            interrupted_ = true;
            co_return;
        }
    }
    // Up against a door that fills the view, a turn would tap it: back off first.
    steerStick(lookBlocked_ ? kBackOff : forward);
    steerLook(turn);
    co_await frames_.next();
}

// Turns her out of the view cone and keeps her out a moment, which sends her away after a
// sighting; walks on meanwhile. Then she counts as unseen again.
PlanTask<> Autoplayer::lookAway() {
    const double until = Time::time() + 3.0;
    double clearSince = -1;
    ++lookAways_;
    while (Time::time() < until && !over()) {
        float bearing = 0;
        const bool seen = seesHer(bearing);
        if (!seen) {
            if (clearSince < 0) clearSince = Time::time();
            if (Time::time() - clearSince > kHoldAway) break;
            steerStick(0.6f);
            steerLook(0);
        } else {
            clearSince = -1;
            // Turn the short way round to put her far off to one side.
            const float away = bearing > 0 ? bearing - 90.0f : bearing + 90.0f;
            steerStick(0);
            steerLook(away, true);
        }
        co_await frames_.next();
    }
    noticedAt_ = -1;
}

PlanTask<> Autoplayer::waitForControl() {
    letGo();
    const double until = Time::unscaledTime() + kLongestTakeover;
    while (!controlled() && !over() && Time::unscaledTime() < until) co_await frames_.next();
    noticedAt_ = -1;
}

PlanTask<> Autoplayer::idle(double seconds) {
    const double until = Time::unscaledTime() + seconds - 1e-9;
    while (Time::unscaledTime() < until) {
        // Standing still in a level (a wardrobe swinging open, a door to settle) it still
        // watches for her.
        if (eyes_ && eyes_->ready() && !over()) {
            co_await step(0, 0);
            continue;
        }
        co_await frames_.next();
    }
}

PlanTask<bool> Autoplayer::face(Vec3 target, float within) {
    for (int i = 0; i < 240 && !over(); ++i) {
        const float off = eyes_->bearing(target);
        if (std::abs(off) < within) co_return true;
        co_await step(off, 0);
    }
    co_return false;
}

// Walks to a point's x and z: turns while far off the heading, slows near the goal. Time spent
// looking away or without controls does not count.
PlanTask<bool> Autoplayer::walkTo(Vec3 target, float near, double seconds, float pace) {
    float closest = 1e9f;
    int sinceCloser = 0;
    for (int i = 0; i < std::lround(seconds * 60) && !over(); ++i) {
        Vec3 d = target - eyes_->position();
        d.y = 0;
        const float gap = glm::length(d);
        if (gap < near) co_return true;
        if (gap < closest - 0.05f) closest = gap, sinceCloser = 0;
        if (++sinceCloser > 240) co_return false;  // four seconds without getting closer
        const float off = eyes_->bearing(target);
        const float push = std::abs(off) > 30 ? 0.0f : gap < 0.6f ? 0.45f : pace;
        interrupted_ = false;
        co_await step(off, push);
        if (interrupted_) {
            closest = 1e9f;
            sinceCloser = 0;
            i = 0;
        }
    }
    co_return false;
}

PlanTask<std::string> Autoplayer::follow(std::vector<Vec3> path) {
    for (const Vec3& p : path)
        if (!co_await walkTo(p, 0.3f, 8.0, 0.9f)) {
            if (over()) co_return "";
            co_return "stuck at " + at(eyes_->position()) + " on the way to " + at(p) +
                      blockedBy(eyes_->position(), p);
        }
    co_return "";
}

// Faces the door's leaf and taps it where it shows on screen, once the interaction ray
// through that point meets it within reach; steps closer while it does not.
PlanTask<std::string> Autoplayer::tap(GameObject& door) {
    Ref<GameObject> d(&door);
    Collider* c = LevelMap::leaf(door);
    Vec3 lo, hi;
    if (!c || !c->bounds(lo, hi)) co_return name(door) + " has no solid leaf";
    const Vec3 centre = (lo + hi) * 0.5f;
    const std::string label = name(door);
    for (int attempt = 0; attempt < 8 && d && !over(); ++attempt) {
        co_await face(centre, 2.0f);
        co_await idle(0.1);
        Camera* camera = Camera::main();
        if (!camera || !d) break;
        const Vec3 s = camera->worldToScreenPoint(centre);
        const Vec2 p(s.x, s.y);
        const Ray ray = camera->screenPointToRay(p);
        auto hit = raycast(ray.origin, ray.direction, kReach);
        if (s.z > 0 && hit && hit->gameObject == d.get() && controlled()) {
            const bool last = d->tag() == "headdoor" && eyes_->bookCount() >= 8;
            down(kTapFinger, p);
            finalTouch_ = last;
            co_await frames_.next();
            Input::Driver::touchUp(kTapFinger, p);
            co_await frames_.next();
            co_return "";
        }
        co_await walkTo(centre, 1.0f, 1.0, 0.45f);
    }
    if (over()) co_return "";
    co_return "could not tap " + label + " from " + at(eyes_->position());
}

PlanTask<std::string> Autoplayer::open(GameObject& door) {
    Ref<GameObject> d(&door);
    const std::string tag = door.tag();
    const std::string label = name(door);
    if (std::string e = co_await tap(door); !e.empty()) co_return e;
    if (tag == "headdoor" || over()) co_return "";
    for (int i = 0; i < 240 && d && LevelMap::closed(*d); ++i) co_await step(0, 0);
    if (d && LevelMap::closed(*d)) co_return label + " did not open";
    // Let the leaf swing out of the way.
    auto* anim = d ? d->getComponent<Animation>() : nullptr;
    for (int i = 0; i < 120 && d && anim && anim->isPlaying(); ++i) co_await step(0, 0);
    co_return "";
}

PlanTask<std::string> Autoplayer::fetch(GameObject* item, std::vector<Vec3> path) {
    Ref<GameObject> it(item);
    const Vec3 where = item->transform().position();
    const std::string what = item->name();
    if (std::string e = co_await follow(path); !e.empty()) co_return e + " (fetching " + what + ")";
    // Something kept in a wardrobe: its door is opened first.
    for (auto& wardrobe : map_->wardrobes()) {
        if (!wardrobe || !LevelMap::closed(*wardrobe)) continue;
        if (glm::length(wardrobe->transform().position() - where) > 1.5f) continue;
        if (std::string e = co_await tap(*wardrobe); !e.empty()) co_return e;
        co_await idle(1.5);
    }
    co_await face(where, 5.0f);
    co_await walkTo(where, 0.05f, 3.0, 0.45f);
    if (it && it->activeInHierarchy() && !over())
        co_return "walked up to " + what + " but did not pick it up";
    co_return "";
}

// Fetches the nearest item a route reaches, else opens the nearest door it may open, until it
// has gone through the final door or the level has ended for it.
PlanTask<std::string> Autoplayer::playLevel() {
    World& w = rt_.world();
    co_await idle(1.0);  // the fade from black
    eyes_ = std::make_unique<Eyes>(w);
    if (!eyes_->ready())
        co_return settings_.level + " has no player rig, counters or look controls";
    map_ = std::make_unique<LevelMap>(w, eyes_->player.get());
    if (!map_->ready()) co_return settings_.level + " has no floor plan";
    std::string lastProblem;
    int problems = 0;
    for (int guard = 0; guard < 400; ++guard) {
        if (eyes_->health && eyes_->health->deadPlayer) {
            outcome_ = Outcome::Died;
            co_return "";
        }
        if (over()) {
            outcome_ = Outcome::Won;
            co_return "";
        }
        if (!controlled()) {
            co_await waitForControl();
            continue;
        }
        MapCell here;
        if (!map_->cellAt(eyes_->position(), here)) {
            // Off the plan for a moment (pushed, or on a seam): step back the way it faced.
            co_await step(0, -0.5f);
            if (++problems > 600) co_return "off the floor plan at " + at(eyes_->position());
            continue;
        }
        std::vector<MapCell> best;
        bool any = false;
        GameObject* item = nullptr;
        for (auto& i : eyes_->items) {
            if (!i || !i->activeInHierarchy()) continue;
            bool found = false;
            auto path = map_->route(here, map_->near(i->transform().position(), kItemReach), found);
            if (found && (!any || path.size() < best.size()))
                best = path, item = i.get(), any = true;
        }
        std::vector<Vec3> points;
        if (item) {
            for (const MapCell& n : best) points.push_back(map_->waypoint(n));
            if (std::string e = co_await fetch(item, points); !e.empty()) {
                lastProblem = e;
                if (++problems > 12) co_return e;
            }
            continue;
        }
        GameObject* door = nullptr;
        for (auto& d : map_->doors()) {
            if (!d || !LevelMap::closed(*d)) continue;
            if (LevelMap::among(d->tag(), LevelMap::lockedTags()) && eyes_->keyCount() == 0)
                continue;
            if (d->tag() == "headdoor" && eyes_->bookCount() < 8) continue;
            bool found = false;
            auto path = map_->route(here, map_->beside(*d), found);
            if (found && (!any || path.size() < best.size()))
                best = path, door = d.get(), any = true;
        }
        if (!door) {
            co_return "nothing left to reach with " + std::to_string(eyes_->bookCount()) +
                " books and " + std::to_string(eyes_->keyCount()) + " keys" +
                (lastProblem.empty() ? "" : "; " + lastProblem);
        }
        for (const MapCell& n : best) points.push_back(map_->waypoint(n));
        if (std::string e = co_await follow(points); !e.empty()) {
            lastProblem = e;
            if (++problems > 12) co_return e;
            continue;
        }
        if (std::string e = co_await open(*door); !e.empty()) {
            lastProblem = e;
            if (++problems > 12) co_return e;
        }
    }
    co_return "the level never ended";
}

}  // namespace game
