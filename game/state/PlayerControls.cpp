#include "game/state/PlayerControls.h"

#include <algorithm>
#include <vector>

namespace game {
namespace {

struct Holds {
    std::vector<engine::Ref<engine::Component>> sequences;
    engine::Ref<engine::Component> outcomeHolder;
    PlayerControls::Outcome outcome = PlayerControls::Outcome::None;

    // A sequence ends with its object's deactivation, and so does its hold.
    void prune() {
        std::erase_if(sequences, [](const engine::Ref<engine::Component>& r) {
            return !r || !r->gameObject().activeInHierarchy();
        });
        if (!outcomeHolder) outcome = PlayerControls::Outcome::None;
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
    if (it != h.sequences.end()) h.sequences.erase(it);
    return h.outcome == Outcome::None;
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

PlayerControls::Outcome PlayerControls::outcome() {
    holds().prune();
    return holds().outcome;
}

}  // namespace game
