/*
 * Hands the address fixed by the build to engine::openUrl() when openHemsida() is called.
 */
#include "game/ads/clickMoreInfo.h"

#include "BuildSettings.h"
#include "engine/app/desktop/OpenUrl.h"

namespace game {

const char* const clickMoreInfo::address = buildsettings::makerUrl;

void clickMoreInfo::openHemsida() {
    engine::openUrl(address);
}

ENGINE_COMPONENT(clickMoreInfo)

}  // namespace game
