#pragma once
#include <cstdint>

#include "engine/Engine.h"

namespace game {

// The watch-video button of the points menu: asks the service for a rewarded video and grants
// its points at most once per click, whichever callback comes first.
class ShowRewVideo : public engine::Component {
  public:
    engine::Ref<engine::GameObject> rewardMenu;
    engine::Ref<engine::GameObject> stcOkButton;
    engine::Ref<engine::GameObject> videoButton;
    engine::Ref<engine::GameObject> networkProblemMenu;
    std::int32_t pointsGiven = 0;
    bool rewardGiven = false;        // a video has been asked for since the last click
    bool giveRewardOneTime = false;  // the points of the current request have been granted

    void start() override;
    void onDestroy() override;

    void showRewardedVideo();
    void giveReward();

    void RewardedVideoOnAdOpenedEvent() { rewardOrNetworkProblem(); }
    void RewardedVideoOnAdClosedEvent() { rewardAndHideButtons(); }
    void RewardedVideoOnAdAvailable() {}
    void RewardedVideoOnAdUnavailable() { rewardOrNetworkProblem(); }
    void RewardedVideoOnAdShowFailedEvent() { rewardOrNetworkProblem(); }
    void RewardedVideoOnAdRewardedEvent() { rewardAndHideButtons(); }
    void RewardedVideoOnAdClickedEvent() { rewardOrNetworkProblem(); }

    static void describe(engine::Fields<ShowRewVideo>& f) {
        f.field("rewardMenu", &ShowRewVideo::rewardMenu)
            .field("stcOkButton", &ShowRewVideo::stcOkButton)
            .field("videoButton", &ShowRewVideo::videoButton)
            .field("networkProblemMenu", &ShowRewVideo::networkProblemMenu)
            .field("pointsGiven", &ShowRewVideo::pointsGiven)
            .field("rewardGiven", &ShowRewVideo::rewardGiven)
            .field("giveRewardOneTime", &ShowRewVideo::giveRewardOneTime)
            .op("showRewardedVideo", &ShowRewVideo::showRewardedVideo)
            .op("giveReward", &ShowRewVideo::giveReward);
    }

  private:
    void rewardOrNetworkProblem();
    void rewardAndHideButtons();
    void showNetworkProblem();
};

}  // namespace game
