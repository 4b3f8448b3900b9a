/*
 * Opens the levels menu and refreshes its balance and lock labels from the stored preferences.
 */
#include "game/menu/ClickPlayButton.h"

#include "game/menu/MenuCalls.h"
#include "game/state/GameNames.h"

namespace game {

void ClickPlayButton::clickPlayButton() {
    buttonClick(ljudHolder);
    show(LevelsMenu);
    hide(Menu);
    writeBalance(stcPoints);
    // Only a stored 1 hides the label; with 0 or another value it is shown.
    if (Level2ButtonText)
        Level2ButtonText->setActive(engine::Prefs::getInt(prefkeys::lv2Unlocked) != 1);
    if (Level3ButtonText)
        Level3ButtonText->setActive(engine::Prefs::getInt(prefkeys::lv3Unlocked) != 1);
}

ENGINE_COMPONENT(ClickPlayButton)

}  // namespace game
