/*
 * Runs a promotion on screen: the presenter instantiates the prefab and hands its screen component
 * the service, then each update compares unscaled time with the wait, wakes the close button and
 * reports an earned reward. Closing goes back through the service, which asks the presenter to
 * destroy the object.
 */
#include "engine/ads/HouseAdScreen.h"

#include <cmath>

#include "engine/ads/HouseAds.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Startup.h"
#include "engine/scene/World.h"

namespace engine {

void HouseAdScreen::begin(HouseAds& ads, bool rewarded) {
    ads_ = &ads;
    rewarded_ = rewarded;
    shownAt_ = Time::unscaledTime();
    if (smallPrint)
        smallPrint->setText(std::string("A promotion of this game's own cellars. No personal data is collected") +
                            (ads.consent() ? "; you allowed personalised promotions." : "; promotions are not personalised."));
    // Sets the button and countdown at once. The service does not count as showing until present
    // returns, so with a zero wait the reward is earned at the next update, not here.
    update();
}

void HouseAdScreen::update() {
    if (!ads_) return;
    const auto& s = ads_->settings();
    const double elapsed = Time::unscaledTime() - shownAt_;
    const double wait = rewarded_ ? s.rewardedSeconds : s.closeDelaySeconds;
    const double left = wait - elapsed;
    const bool ready = left <= 1e-9;
    if (rewarded_ && ready) ads_->rewardEarned();
    if (closeButton) closeButton->setInteractable(ready);
    if (countdownText) {
        // Rounds up, so 1.8 seconds left reads as 2.
        const int secs = static_cast<int>(std::ceil(std::max(0.0, left)));
        countdownText->setText(ready ? (rewarded_ ? "Reward earned" : "")
                                     : (rewarded_ ? "Reward in " : "Close in ") + std::to_string(secs));
    }
}

void HouseAdScreen::close() {
    if (!ads_ || (closeButton && !closeButton->isInteractable())) return;
    // Cleared before the call, so a second close or a later update does nothing while the object
    // is being destroyed.
    HouseAds* ads = ads_;
    ads_ = nullptr;
    ads->promotionClosed();
}

void HouseAdScreen::clickPromotion() {
    if (ads_) ads_->promotionClicked();
}

ENGINE_COMPONENT(HouseAdScreen)

bool PrefabAdPresenter::present(HouseAds& ads, bool rewarded) {
    World* world = World::current();
    if (!world) return false;
    SceneBuilder builder(*world);
    GameObject* root = builder.instantiate(rewarded ? ads.settings().rewardedPrefab : ads.settings().interstitialPrefab);
    if (!root) return false;
    auto* screen = root->getComponent<HouseAdScreen>();
    if (!screen) {
        // Without the screen component nothing could close the promotion; returning false makes
        // the service post a failed show.
        world->destroy(*root);
        return false;
    }
    // A promotion may be closed after the scene beneath it has changed.
    world->keepOnLoad(*root);
    shown_ = root;
    screen->begin(ads, rewarded);
    return true;
}

void PrefabAdPresenter::dismiss() {
    if (GameObject* o = shown_.get())
        if (o->world()) o->world()->destroy(*o);
    shown_ = nullptr;
}

ENGINE_STARTUP(HouseAdPresenter) {
    houseAdPresenterFactory() = [] { return std::make_unique<PrefabAdPresenter>(); };
}

}  // namespace engine
