/*
 * Swaps the confirmation panel for the options menu on a click, which start() hooks up.
 */
#include "game/menu/AreYouSureNo.h"

#include "game/menu/MenuCalls.h"

namespace game {

void AreYouSureNo::start() {
    listenToClick(btn1, *this, &AreYouSureNo::TaskOnClick, "AreYouSureNo");
}

void AreYouSureNo::TaskOnClick() {
    show(OptionMenu);
    hide(AreYouSureText);
}

ENGINE_COMPONENT(AreYouSureNo)

}  // namespace game
