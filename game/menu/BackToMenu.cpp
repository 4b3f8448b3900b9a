/*
 * Swaps the options menu for the confirmation panel on a click, requesting an interstitial first
 * so it can load meanwhile.
 */
#include "game/menu/BackToMenu.h"

#include "engine/ads/AdsService.h"
#include "game/menu/MenuCalls.h"

namespace game {

void BackToMenu::start() {
    listenToClick(btn1, *this, &BackToMenu::TaskOnClick, "BackToMenu");
}

void BackToMenu::TaskOnClick() {
    engine::Ads::service().loadInterstitial();
    show(AreYouSureText);
    hide(OptionMenu);
}

ENGINE_COMPONENT(BackToMenu)

}  // namespace game
