#include "game/ads/StartTheApp.h"

#include "BuildSettings.h"
#include "engine/ads/AdsService.h"
#include "engine/app/AppEvents.h"

namespace game {

const std::string StartTheApp::appKey = buildsettings::adsAppKey;

namespace {
// The one that started the service; it lives as long as the application.
engine::Ref<StartTheApp>& launcher() {
    static engine::Ref<StartTheApp> kept;
    return kept;
}
}  // namespace

void StartTheApp::awake() {
    // A return to the menu brings another launcher: the first one already runs the service and
    // forwards pauses in every scene, so the newcomer goes (its object's other parts stay).
    if (launcher() && launcher().get() != this) {
        engine::destroy(*this);
        return;
    }
    launcher() = this;
    gameObject().world()->keepOnLoad(gameObject());
    pauseListener_ =
        engine::AppEvents::onPause([this](bool paused) { OnApplicationPause(paused); });
}

void StartTheApp::start() {
    if (launcher().get() != this) return;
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
