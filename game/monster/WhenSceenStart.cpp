/*
 * Runs once at scene start. The two overlay fades begin whatever the difficulty; after that the
 * rates picked for the chosen difficulty are written into the monster's NPCMovement, with an early
 * return when no choice was made or there is no component to take them.
 */
#include "game/monster/WhenSceenStart.h"

#include "engine/ui/Image.h"
#include "game/monster/NPCMovement.h"
#include "game/state/BetweenScenesValues.h"

namespace game {

void WhenSceenStart::start() {
    if (bloodScreen) bloodScreen->crossFadeAlpha(0, kBloodClearSeconds, false);
    if (fadeBlack) fadeBlack->crossFadeAlpha(0, kFadeInSeconds, false);

    using D = BetweenScenesValues::Difficulty;
    const D chosen = BetweenScenesValues::chosen();
    if (chosen == D::None) return;  // not started from the menu: the monster keeps its own rates
    // Hard is the fallback, so a value other than None, Easy and Medium also gives 100 near and 50
    // far.
    const Rates& rates = chosen == D::Easy ? kEasy : chosen == D::Medium ? kMedium : kHard;
    auto* npc = vorrelle ? vorrelle->getComponent<NPCMovement>() : nullptr;
    if (!npc) {
        engine::Log::warning("WhenSceenStart on \"", gameObject().name(),
                             "\": vorrelle has no NPCMovement; the difficulty is not applied");
        return;
    }
    npc->killTimeShortDist = rates.nearRate;
    npc->killTimeLongDist = rates.farRate;
    engine::Log::info(rates.label);
}

ENGINE_COMPONENT(WhenSceenStart)

}  // namespace game
