#include "game/menu/UnlockLevel3.h"

#include "game/menu/MenuCalls.h"
#include "game/state/GameNames.h"

namespace game {

void UnlockLevel3::unlockLevel3() {
    buttonClick(ljudHolder);
    engine::Prefs::setInt(prefkeys::lv3Unlocked, 1);
    // The level button made the threshold test; the price may take the balance below zero.
    addToBalance(-std::int64_t{cellar3Costs});
    setInteractable({&level1Button, &level2Button, &level3Button, &backButton}, true);
    hide(UnlockThisLevelMenu);
    hide(Text);
    writeBalance(stcPoints);
}

ENGINE_COMPONENT(UnlockLevel3)

}  // namespace game
