#pragma once
// The on-screen part of a house promotion (the root of the promotion prefab). It runs on
// unscaled time, since the game is frozen while an advertisement is up: the close button wakes
// after the settings' delay; a rewarded promotion counts down and earns its reward at the end.
#include "engine/ads/HouseAds.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

class HouseAds;

class HouseAdScreen : public Component {
public:
    Ref<Button> closeButton;
    Ref<Button> promotionButton;  // a click on the promotion itself
    Ref<Text> countdownText;
    Ref<Text> smallPrint;

    void begin(HouseAds& ads, bool rewarded);
    void update() override;
    void close();
    void clickPromotion();

    static void describe(Fields<HouseAdScreen>& f) {
        f.field("closeButton", &HouseAdScreen::closeButton)
            .field("promotionButton", &HouseAdScreen::promotionButton)
            .field("countdownText", &HouseAdScreen::countdownText)
            .field("smallPrint", &HouseAdScreen::smallPrint)
            .op("close", &HouseAdScreen::close)
            .op("clickPromotion", &HouseAdScreen::clickPromotion);
    }

private:
    HouseAds* ads_ = nullptr;
    bool rewarded_ = false;
    double shownAt_ = 0;
};

// Instantiates the promotion prefabs named in the house ads' settings.
class PrefabAdPresenter : public AdPresenter {
public:
    bool present(HouseAds& ads, bool rewarded) override;
    void dismiss() override;

private:
    Ref<GameObject> shown_;
};

}  // namespace engine
