/*
 * Brings up the ads service and passes application pauses on to it. awake() registers the pause
 * listener and keeps its id; start() requests the advertiser id and then initialises the service
 * with the key.
 */
#include "game/ads/StartTheApp.h"

#include "BuildSettings.h"
#include "engine/ads/AdsService.h"
#include "engine/app/AppEvents.h"

namespace game {

const std::string StartTheApp::appKey = buildsettings::adsAppKey;

void StartTheApp::awake() {
    pauseListener_ =
        engine::AppEvents::onPause([this](bool paused) { OnApplicationPause(paused); });
}

void StartTheApp::start() {
    auto& ads = engine::Ads::service();
    ads.requestAdvertiserId();
    ads.initialise(appKey);
}

void StartTheApp::onDestroy() {
    // The listener captures this, so it is removed by the id saved in awake().
    engine::AppEvents::removeListener(pauseListener_);
}

void StartTheApp::OnApplicationPause(bool paused) {
    engine::Log::info("Application paused: ", paused ? "true" : "false");
    engine::Ads::service().onApplicationPause(paused);
}

ENGINE_COMPONENT(StartTheApp)

}  // namespace game
