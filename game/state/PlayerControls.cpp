/*
 * Keeps one record, shared by the whole program, of who holds the player's controls and who waits
 * to get them back. Each public call first prunes entries whose objects are gone, so answers do
 * not depend on holders cleaning up. Handing back and registering a callback both end in
 * release(), which runs the waiting callbacks once no sequence and no outcome is left.
 */
#include "game/state/PlayerControls.h"

#include <algorithm>
#include <vector>

namespace game {
namespace {

struct Holds {
    std::vector<engine::Ref<engine::Component>> sequences;
    engine::Ref<engine::Component> outcomeHolder;
    PlayerControls::Outcome outcome = PlayerControls::Outcome::None;
    struct Waiting {
        engine::Ref<engine::Component> owner;
        std::function<void()> then;
    };
    std::vector<Waiting> waiting;

    // A sequence ends with its object's deactivation, and so does its hold.
    void prune() {
        std::erase_if(sequences, [](const engine::Ref<engine::Component>& r) {
            return !r || !r->gameObject().activeInHierarchy();
        });
        // The outcome lasts as long as the component that claimed it, so a new level starts
        // without one.
        if (!outcomeHolder) outcome = PlayerControls::Outcome::None;
        std::erase_if(waiting, [](const Waiting& w) { return !w.owner; });
    }
    // Once free, everyone waiting gets back what they gave up.
    void release() {
        prune();
        if (!sequences.empty() || outcome != PlayerControls::Outcome::None) return;
        // The list is emptied before any callback runs, because a callback may call
        // whenHandedBack() and so change the list during the loop. The owner is tested again since
        // an earlier callback may have destroyed it.
        std::vector<Waiting> ready;
        ready.swap(waiting);
        for (auto& w : ready)
            if (w.owner) w.then();
    }
};

Holds& holds() {
    static Holds h;
    return h;
}

}  // namespace

void PlayerControls::take(const engine::Component& holder) {
    holds().prune();
    holds().sequences.emplace_back(const_cast<engine::Component*>(&holder));
}

bool PlayerControls::handBack(const engine::Component& holder) {
    Holds& h = holds();
    h.prune();
    auto it =
        std::find_if(h.sequences.begin(), h.sequences.end(),
                     [&](const engine::Ref<engine::Component>& r) { return r.get() == &holder; });
    // One hold goes per call, so a holder that took the controls twice must hand them back twice.
    if (it != h.sequences.end()) h.sequences.erase(it);
    // Read before release(), whose callbacks could claim an outcome. True means only that there is
    // no outcome; another sequence may still hold the controls.
    const bool free = h.outcome == Outcome::None;
    h.release();
    return free;
}

bool PlayerControls::held() {
    holds().prune();
    return !holds().sequences.empty() || holds().outcome != Outcome::None;
}

bool PlayerControls::finish(Outcome outcome, const engine::Component& holder) {
    Holds& h = holds();
    h.prune();
    if (h.outcome != Outcome::None || outcome == Outcome::None) return false;
    h.outcome = outcome;
    h.outcomeHolder = const_cast<engine::Component*>(&holder);
    return true;
}

void PlayerControls::whenHandedBack(const engine::Component& owner, std::function<void()> then) {
    Holds& h = holds();
    // Queued first, then released: with nobody holding the controls the callback runs before this
    // returns.
    h.waiting.push_back({const_cast<engine::Component*>(&owner), std::move(then)});
    h.release();
}

PlayerControls::Outcome PlayerControls::outcome() {
    holds().prune();
    return holds().outcome;
}

}  // namespace game
