#pragma once
#include "engine/Engine.h"

namespace game {

// Leaves a level for the menu, through an interstitial when one is ready.
class PlayAds : public engine::Component {
  public:
    engine::Ref<engine::GameObject> blackScreen;
    bool showingAds = false;  // not used

    void toMainMenu();
    void readyToMainMenu();

    void InterstitialAdReadyEvent() {}
    void InterstitialAdLoadFailedEvent() { endInterstitial(); }
    void InterstitialAdShowSucceededEvent() {}
    void InterstitialAdShowFailedEvent() { endInterstitial(); }
    void InterstitialAdClickedEvent() { endInterstitial(); }
    void InterstitialAdOpenedEvent() {}
    void InterstitialAdClosedEvent() { endInterstitial(); }

    void onDestroy() override;

    static void describe(engine::Fields<PlayAds>& f) {
        f.field("blackScreen", &PlayAds::blackScreen)
            .field("showingAds", &PlayAds::showingAds)
            .op("toMainMenu", &PlayAds::toMainMenu)
            .op("readyToMainMenu", &PlayAds::readyToMainMenu);
    }

  private:
    // Every ending of an interstitial: restore time and sound, then leave.
    void endInterstitial();
};

}  // namespace game
