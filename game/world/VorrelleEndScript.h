#pragma once
#include <cstdint>

#include "engine/Engine.h"
#include "engine/ui/Image.h"

namespace game {

// On the end set piece, which the final door activates: closing sound, success message, the
// difficulty's reward into the points balance, fade to black, back to the menu.
class VorrelleEndScript : public engine::Component {
  public:
    engine::Ref<engine::GameObject> gameController;  // carries PlayAds
    engine::Ref<engine::GameObject> EndSoundHolder;  // carries PlayEndSounds
    engine::Ref<engine::GameObject> youMadeItText;
    engine::Ref<engine::Image> fadeBlack;
    engine::Ref<engine::GameObject> joystick;
    std::int32_t easyPoints = 0;
    std::int32_t mediumPoints = 0;
    std::int32_t hardPoints = 0;

    static constexpr double kMessageDelay = 4.0;
    static constexpr double kFadeDelay = 5.0;
    static constexpr float kFadeSeconds = 0.8f;
    static constexpr double kLeaveDelay = 3.0;

    void awake() override;
    // Runs once when the set piece is activated; pays the reward and begins end.
    engine::Sequence creation();
    engine::Sequence end();

    static void describe(engine::Fields<VorrelleEndScript>& f) {
        using V = VorrelleEndScript;
        f.field("gameController", &V::gameController)
            .field("EndSoundHolder", &V::EndSoundHolder)
            .field("youMadeItText", &V::youMadeItText)
            .field("fadeBlack", &V::fadeBlack)
            .field("joystick", &V::joystick)
            .field("easyPoints", &V::easyPoints)
            .field("mediumPoints", &V::mediumPoints)
            .field("hardPoints", &V::hardPoints)
            .op("end", &V::end);
    }

  private:
    void payReward();
};

}  // namespace game
