#pragma once
#include <cstdint>

#include "engine/Engine.h"

namespace game {

// The watch-video button of the points menu: asks the service for a rewarded video and grants
// its points at most once per click, whichever callback comes first. Only the player's own
// request gets an answer: it is open from the click until its video closes or fails to show,
// and a callback outside it (a background load the service reports) does nothing. Sound stays
// paused while the video is on screen.
class ShowRewVideo : public engine::Component {
  public:
    engine::Ref<engine::GameObject> rewardMenu;
    engine::Ref<engine::GameObject> stcOkButton;
    engine::Ref<engine::GameObject> videoButton;
    engine::Ref<engine::GameObject> networkProblemMenu;
    std::int32_t pointsGiven = 0;
    bool rewardGiven = false;        // a video has been asked for and has not closed yet
    bool giveRewardOneTime = false;  // the points of the current request have been granted

    void start() override;
    void onDestroy() override;

    void showRewardedVideo();
    void giveReward();

    void RewardedVideoOnAdOpenedEvent() { answer(false); }
    void RewardedVideoOnAdClosedEvent() { answer(true); }
    void RewardedVideoOnAdAvailable() {}
    void RewardedVideoOnAdUnavailable() { answer(false); }
    void RewardedVideoOnAdShowFailedEvent() { answer(true); }
    void RewardedVideoOnAdRewardedEvent() { answer(false); }
    void RewardedVideoOnAdClickedEvent() { answer(false); }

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
    // A callback of the service; `videoGone`: the video is off the screen and the request ends.
    void answer(bool videoGone);
    void showNetworkProblem();
};

}  // namespace game
