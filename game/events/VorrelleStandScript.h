#pragma once
#include "engine/Engine.h"

namespace game {

// A standing figure turns round and flashes its face for a tenth of a second, then is gone.
class VorrelleStandScript : public engine::Component {
  public:
    engine::Ref<engine::GameObject> animationHolder;
    engine::Ref<engine::GameObject> soundHolder;
    engine::Ref<engine::GameObject> face;

    static constexpr const char* kClip = "turnaround";
    static constexpr double kTurnSeconds = 0.3;
    static constexpr double kFaceSeconds = 0.1;

    void onTriggerEnter(engine::Collider& other) override;
    virtual engine::Sequence turnAround();

    static void describe(engine::Fields<VorrelleStandScript>& f) {
        f.field("animationHolder", &VorrelleStandScript::animationHolder)
            .field("soundHolder", &VorrelleStandScript::soundHolder)
            .field("face", &VorrelleStandScript::face);
    }
};

}  // namespace game
