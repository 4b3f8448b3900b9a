/*
 * Swaps the menu buttons for the consent panel, after playing the holder's click sound.
 */
#include "game/ads/clickPrivacyOption.h"

#include "game/audio/MenuSounds.h"
#include "game/state/Shown.h"

namespace game {

void clickPrivacyOption::openGDPRMenu() {
    buttonClick(ljudHolder);
    show(GDPRmenu);
    hide(menuButtons);
}

ENGINE_COMPONENT(clickPrivacyOption)

}  // namespace game
