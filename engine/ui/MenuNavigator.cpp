/*
 * Moves a highlight between the interactable buttons below one object and clicks them from keys or
 * a controller. Candidates are gathered afresh for each move, so buttons that were hidden or
 * disabled since the last one drop out. Input is handled in a fixed order, a new touch first, then
 * directions, then accept, then back, and at most one of them acts per call.
 */
#include "engine/ui/MenuNavigator.h"

#include <limits>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"

namespace engine {
namespace {
void collect(GameObject& o, std::vector<Selectable*>& out) {
    // An inactive object ends the walk for its whole subtree. Checking its own flag is enough,
    // because the caller has made sure that the root is active in the hierarchy.
    if (!o.activeSelf()) return;
    if (auto* b = o.getComponent<Button>(); b && b->isActiveAndEnabled() && b->isInteractable())
        out.push_back(b);
    for (GameObject* c : o.children()) collect(*c, out);
}

Vec2 centreOf(const Selectable& s) {
    const RectTransform* rt = s.getComponent<RectTransform>();
    return rt ? rt->screenRect().center() : Vec2(0);
}
}  // namespace

void MenuNavigator::awake() {
    if (UI* ui = UI::of(gameObject())) ui->navigators_.emplace_back(this);
}

void MenuNavigator::onDisable() {
    highlight(nullptr);
}

Selectable* MenuNavigator::highlighted() const {
    // A button that can't be used now counts as not highlighted, yet current_ keeps it, so the
    // next highlight() still clears its mark.
    Selectable* s = current_.get();
    return s && s->isActiveAndEnabled() && s->isInteractable() ? s : nullptr;
}

void MenuNavigator::highlight(Selectable* s) {
    if (Selectable* old = current_.get()) old->setHighlighted(false);
    current_ = s;
    if (s) s->setHighlighted(true);
}

std::vector<Selectable*> MenuNavigator::candidates() {
    std::vector<Selectable*> out;
    if (gameObject().activeInHierarchy()) collect(gameObject(), out);
    return out;
}

void MenuNavigator::move(Vec2 dir) {
    const std::vector<Selectable*> all = candidates();
    if (all.empty()) return;
    Selectable* from = highlighted();
    if (!from) {
        Selectable* start = nullptr;
        if (first)
            for (Selectable* s : all)
                if (&s->gameObject() == first.get()) start = s;
        if (!start) {  // the top-left one: highest first, then leftmost
            start = all.front();
            for (Selectable* s : all) {
                const Vec2 a = centreOf(*s), b = centreOf(*start);
                // Centres within a pixel of each other in height count as one row, so rounding in
                // the layout can't outweigh the left-to-right order.
                if (a.y > b.y + 1 || (std::abs(a.y - b.y) <= 1 && a.x < b.x)) start = s;
            }
        }
        highlight(start);
        return;
    }
    if (dir == Vec2(0)) return;
    // The nearest button in that direction, straight lines before diagonals.
    const Vec2 at = centreOf(*from);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : all) {
        if (s == from) continue;
        const Vec2 d = centreOf(*s) - at;
        const float along = glm::dot(d, dir);
        // Drops buttons behind, or level with, the current one.
        if (along <= 1) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // Sideways distance costs 2.5 times as much. Going up, a button 100 straight above scores
        // 100, while one 60 up and 30 aside scores 60 + 75 = 135 and loses.
        const float score = along + 2.5f * across;
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) highlight(best);
}

void MenuNavigator::navigate() {
    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began && t.fingerId != UI::kCentreTapFinger) {
            highlight(nullptr);  // a finger needs no highlight
            return;
        }
    Vec2 dir(0);
    if (Input::getKeyDown(Key::Up)) dir = Vec2(0, 1);
    if (Input::getKeyDown(Key::Down)) dir = Vec2(0, -1);
    if (Input::getKeyDown(Key::Left)) dir = Vec2(-1, 0);
    if (Input::getKeyDown(Key::Right)) dir = Vec2(1, 0);
    if (dir != Vec2(0)) {
        move(dir);  // the first move only shows the highlight
        return;
    }
    if (Input::getKeyDown(Key::PadA) || Input::getKeyDown(Key::Return)) {
        if (Selectable* s = highlighted()) {
            if (auto* b = componentCast<Button>(s)) b->click();
        } else {
            // With nothing highlighted, a zero direction makes move() pick the starting button, so
            // this press shows the highlight without clicking.
            move(Vec2(0));
        }
        return;
    }
    if (Input::getKeyDown(Key::PadB) && back && back->activeInHierarchy())
        if (auto* b = back->getComponent<Button>(); b && b->isInteractable()) b->click();
}

ENGINE_COMPONENT(MenuNavigator)

}  // namespace engine
