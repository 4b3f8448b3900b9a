/*
 * Keeps the pause flag and the list of listeners in one function-local static, and calls the
 * listeners when the flag flips.
 */
#include "engine/app/AppEvents.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
struct State {
    std::vector<std::pair<int, AppEvents::PauseListener>> listeners;
    int nextId = 1;
    bool paused = false;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

int AppEvents::onPause(PauseListener listener) {
    const int id = state().nextId++;
    state().listeners.emplace_back(id, std::move(listener));
    return id;
}

void AppEvents::removeListener(int id) {
    auto& l = state().listeners;
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->first == id) {
            l.erase(it);
            return;
        }
}

bool AppEvents::paused() {
    return state().paused;
}

void AppEvents::notifyPause(bool paused) {
    if (paused == state().paused) return;
    // Set before the calls, so a listener that asks paused() already gets the new value.
    state().paused = paused;
    // A listener may remove itself while being told.
    const auto copy = state().listeners;
    // A listener removed by an earlier one in this round is still called, from the copy.
    for (const auto& [id, f] : copy)
        if (f) f(paused);
}

}  // namespace engine
