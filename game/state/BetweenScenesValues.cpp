#include "game/state/BetweenScenesValues.h"

namespace game {

void BetweenScenesValues::choose(Difficulty d) {
    difficultyEasy = d == Difficulty::Easy;
    difficultyMedium = d == Difficulty::Medium;
    difficultyHard = d == Difficulty::Hard;
}

BetweenScenesValues::Difficulty BetweenScenesValues::chosen() {
    if (difficultyEasy) return Difficulty::Easy;
    if (difficultyMedium) return Difficulty::Medium;
    if (difficultyHard) return Difficulty::Hard;
    return Difficulty::None;
}

void BetweenScenesValues::awake() {
    // Every visit to the menu brings a new copy of the object; the first one kept stays.
    static engine::Ref<BetweenScenesValues> kept;
    if (kept && kept.get() != this) {
        engine::destroy(gameObject());
        return;
    }
    kept = this;
    gameObject().world()->keepOnLoad(gameObject());
}

ENGINE_COMPONENT(BetweenScenesValues)

}  // namespace game
