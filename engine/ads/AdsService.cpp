/*
 * Routes advertising events from a service to the components that subscribed to them, and holds
 * the one service the program uses. An implementation posts events into a mutex-guarded queue; the
 * module registered at startup ticks the service after the frame updates and then drains that
 * queue into the handlers. The handler list has no lock, so subscribing and delivering belong to
 * the main thread.
 */
#include "engine/ads/AdsService.h"

#include <algorithm>

#include "engine/ads/HouseAds.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/scene/Module.h"
#include "engine/scene/Startup.h"

namespace engine {

// Indexed by the enum's numeric value, so the strings must stay in the order of AdEvent; a new
// event needs its text at the same position.
const char* adEventName(AdEvent e) {
    static const char* names[] = {"interstitial ready",   "interstitial load failed", "interstitial show succeeded",
                                  "interstitial show failed", "interstitial clicked", "interstitial opened",
                                  "interstitial closed",  "rewarded opened",          "rewarded closed",
                                  "rewarded available",   "rewarded unavailable",     "rewarded show failed",
                                  "rewarded rewarded",    "rewarded clicked"};
    return names[static_cast<int>(e)];
}

void AdsService::subscribe(AdEvent event, Component& owner, std::function<void()> handler) {
    handlers_.push_back(Handler{event, &owner, std::move(handler)});
}

void AdsService::unsubscribeAll(const Component& owner) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [&](const Handler& h) { return !h.owner || h.owner.get() == &owner; }),
                    handlers_.end());
}

size_t AdsService::handlerCount(AdEvent event) const {
    return static_cast<size_t>(std::count_if(handlers_.begin(), handlers_.end(),
                                             [&](const Handler& h) { return h.event == event && h.owner; }));
}

void AdsService::post(AdEvent event) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(event);
}

void AdsService::deliverQueued() {
    std::vector<AdEvent> events;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapping empties the queue under the lock and lets the handlers run without it. A
        // handler may therefore post again without deadlock; that event waits for the next call.
        events.swap(queue_);
    }
    for (AdEvent e : events) {
        // Handlers of destroyed components are dropped; a handler may add or remove others.
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(), [](const Handler& h) { return !h.owner; }),
                        handlers_.end());
        // Copies of the functions are called, since a handler that subscribes or unsubscribes
        // changes handlers_ and would invalidate an iteration over it.
        std::vector<std::function<void()>> due;
        for (auto& h : handlers_)
            if (h.event == e && h.owner) due.push_back(h.fn);
        for (auto& fn : due) fn();
    }
}

void ScriptedAds::initialise(const std::string& key) {
    appKey = key;
    calls.push_back("initialise:" + key);
}

int ScriptedAds::count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

namespace {
std::unique_ptr<AdsService>& slot() {
    static std::unique_ptr<AdsService> s;
    return s;
}

// Delivers queued callbacks right after the frame updates, and drives the service's timers.
class AdsModule : public Module {
public:
    void afterUpdate() override {
        AdsService& s = Ads::service();
        // Ticking first lets an event posted by a timer reach its handlers in the same frame.
        s.tick();
        s.deliverQueued();
    }
};

}  // namespace

ENGINE_STARTUP(AdsModule) {
    Runtime::addInstaller(50,
                          [](Runtime& rt) { rt.world().addModule(std::make_unique<AdsModule>()); });
}

std::function<std::unique_ptr<AdsService>()>& Ads::defaultFactory() {
    static std::function<std::unique_ptr<AdsService>()> f = [] { return std::make_unique<HouseAds>(); };
    return f;
}

AdsService& Ads::service() {
    // Created on first use, so a factory or service set before then takes effect without the
    // default being built.
    if (!slot()) slot() = defaultFactory()();
    return *slot();
}

void Ads::setService(std::unique_ptr<AdsService> s) { slot() = std::move(s); }

}  // namespace engine
