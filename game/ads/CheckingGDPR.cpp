#include "game/ads/CheckingGDPR.h"

#include "engine/ads/AdsService.h"
#include "game/state/GameNames.h"
#include "game/state/Shown.h"

namespace game {

void CheckingGDPR::start() {
    const bool answered = engine::Prefs::getInt(prefkeys::GDPRoption) != 0;
    if (GDPRmenu) GDPRmenu->setActive(!answered);
    if (menuButtons) menuButtons->setActive(answered);
}

void CheckingGDPR::answer(bool consent) {
    engine::Ads::service().setConsent(consent);
    hide(GDPRmenu);
    show(menuButtons);
    // Only that an answer was given is stored; the answer itself went to the service.
    engine::Prefs::setInt(prefkeys::GDPRoption, 1);
}

ENGINE_COMPONENT(CheckingGDPR)

}  // namespace game
