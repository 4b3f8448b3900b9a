#include "game/menu/UnlockLevel2.h"

#include "game/menu/MenuCalls.h"
#include "game/state/GameNames.h"

namespace game {

void UnlockLevel2::unlockLevel2() {
    buttonClick(ljudHolder);
    engine::Prefs::setInt(prefkeys::lv2Unlocked, 1);
    // The level button made the threshold test; the price may take the balance below zero.
    addToBalance(-std::int64_t{cellar2Costs});
    setInteractable({&level1Button, &level2Button, &level3Button, &backButton}, true);
    hide(UnlockThisLevelMenu);
    hide(Text);
    writeBalance(stcPoints);
}

ENGINE_COMPONENT(UnlockLevel2)

}  // namespace game
