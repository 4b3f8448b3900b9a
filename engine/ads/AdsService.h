#pragma once
// The advertising service the game talks to: interstitials, rewarded videos, consent and
// pause forwarding. Implementations post their callbacks; they are queued and delivered on
// the main thread during the frame update (never from another thread's stack). Handlers are
// owned by a component and go away with it.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

enum class AdEvent {
    InterstitialReady,
    InterstitialLoadFailed,
    InterstitialShowSucceeded,
    InterstitialShowFailed,
    InterstitialClicked,
    InterstitialOpened,
    InterstitialClosed,
    RewardedOpened,
    RewardedClosed,
    RewardedAvailable,
    RewardedUnavailable,
    RewardedShowFailed,
    RewardedRewarded,
    RewardedClicked,
};
const char* adEventName(AdEvent e);

class AdsService {
public:
    virtual ~AdsService() = default;

    virtual void initialise(const std::string& appKey) = 0;
    virtual void requestAdvertiserId() = 0;
    virtual void onApplicationPause(bool paused) = 0;
    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() = 0;
    virtual void showInterstitial() = 0;
    virtual bool isRewardedVideoAvailable() = 0;
    virtual void showRewardedVideo() = 0;
    virtual void setConsent(bool consent) = 0;
    virtual bool consent() const = 0;
    virtual bool initialised() const = 0;
    // Runs once per frame on the main thread (timers of the implementation).
    virtual void tick() {}

    // Handlers: registered by a component, removed when it is destroyed.
    void subscribe(AdEvent event, Component& owner, std::function<void()> handler);
    void unsubscribeAll(const Component& owner);
    size_t handlerCount(AdEvent event) const;

    // Thread-safe: implementations may post from any thread.
    void post(AdEvent event);
    // Delivers what was posted before this call, in order.
    void deliverQueued();

private:
    struct Handler {
        AdEvent event;
        Ref<Component> owner;
        std::function<void()> fn;
    };
    std::vector<Handler> handlers_;
    std::mutex queueMutex_;
    std::vector<AdEvent> queue_;
};

// A service for tests: reports what it is told and fires callbacks on demand.
class ScriptedAds : public AdsService {
public:
    bool interstitialReady = false;
    bool rewardedAvailable = false;
    std::vector<std::string> calls;  // operation names in call order
    std::string appKey;

    void initialise(const std::string& key) override;
    void requestAdvertiserId() override { calls.push_back("requestAdvertiserId"); }
    void onApplicationPause(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void loadInterstitial() override { calls.push_back("loadInterstitial"); }
    bool isInterstitialReady() override { return interstitialReady; }
    void showInterstitial() override { calls.push_back("showInterstitial"); }
    bool isRewardedVideoAvailable() override { return rewardedAvailable; }
    void showRewardedVideo() override { calls.push_back("showRewardedVideo"); }
    void setConsent(bool c) override {
        consent_ = c;
        calls.push_back(c ? "consent:true" : "consent:false");
    }
    bool consent() const override { return consent_; }
    bool initialised() const override { return !appKey.empty(); }
    int count(const std::string& call) const;

private:
    bool consent_ = false;
};

// The running game's service.
class Ads {
public:
    static AdsService& service();
    // Replaces the service (tests install a ScriptedAds); returns the new one.
    template <class T>
    static T& install(std::unique_ptr<T> s) {
        T& ref = *s;
        setService(std::move(s));
        return ref;
    }
    static void setService(std::unique_ptr<AdsService> s);
    // The service the application uses by default.
    static std::function<std::unique_ptr<AdsService>()>& defaultFactory();
};

}  // namespace engine
