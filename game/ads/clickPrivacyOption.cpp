/*
 * Swaps the menu buttons for the consent panel after calling buttonClick() on ljudHolder.
 */
#include "game/ads/clickPrivacyOption.h"

#include "game/menu/MenuCalls.h"

namespace game {

void clickPrivacyOption::openGDPRMenu() {
    buttonClick(ljudHolder);
    show(GDPRmenu);
    hide(menuButtons);
}

ENGINE_COMPONENT(clickPrivacyOption)

}  // namespace game
