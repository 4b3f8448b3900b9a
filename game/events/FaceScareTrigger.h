#pragma once
#include "engine/Engine.h"

namespace game {

// Flashes Vorrelle's face for a moment; the sound comes as the face goes.
class FaceScareTrigger : public engine::Component {
  public:
    engine::Ref<engine::GameObject> vorrelleFace;
    engine::Ref<engine::GameObject> soundHolder;

    static constexpr double kFaceSeconds = 0.08;

    void onTriggerEnter(engine::Collider& other) override;
    virtual engine::Sequence flashFace();

    static void describe(engine::Fields<FaceScareTrigger>& f) {
        f.field("vorrelleFace", &FaceScareTrigger::vorrelleFace)
            .field("soundHolder", &FaceScareTrigger::soundHolder);
    }
};

}  // namespace game
