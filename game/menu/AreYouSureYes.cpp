#include "game/menu/AreYouSureYes.h"

#include "engine/ads/AdsService.h"
#include "game/ads/PlayAds.h"
#include "game/menu/MenuCalls.h"
#include "game/menu/closeOptionMenuIG.h"

namespace game {

void AreYouSureYes::start() {
    // So that an interstitial is usually ready by the time the player leaves.
    engine::Ads::service().loadInterstitial();
    listenToClick(btn1, *this, &AreYouSureYes::TaskOnClick, "AreYouSureYes");
}

void AreYouSureYes::TaskOnClick() {
    saveSensitivity(savedValue, "AreYouSureYes");
    if (auto* ads = gameController ? gameController->getComponent<PlayAds>() : nullptr)
        ads->toMainMenu();
    else
        engine::Log::warning("AreYouSureYes: gameController has no PlayAds");
}

ENGINE_COMPONENT(AreYouSureYes)

}  // namespace game
