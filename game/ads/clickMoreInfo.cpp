/*
 * Opens the maker's page in a browser, or shows its address for kNoticeSeconds if that fails.
 */
#include "game/ads/clickMoreInfo.h"

#include "BuildSettings.h"
#include "engine/app/desktop/OpenUrl.h"

namespace game {

const char* const clickMoreInfo::address = buildsettings::makerUrl;

void clickMoreInfo::openHemsida() {
    if (engine::openUrl(address) || !noBrowser) return;
    noBrowser->text = std::string("No web browser could be opened. The page is at ") + address;
    noBrowser->gameObject().setActive(true);
    // An earlier click's timer would otherwise hide the new notice too soon.
    stopAllSequences();
    startSequence(hideNotice());
}

engine::Sequence clickMoreInfo::hideNotice() {
    co_await engine::wait(kNoticeSeconds);
    if (noBrowser) noBrowser->gameObject().setActive(false);
}

ENGINE_COMPONENT(clickMoreInfo)

}  // namespace game
