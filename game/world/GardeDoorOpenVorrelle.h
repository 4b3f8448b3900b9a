#pragma once
#include "engine/Engine.h"

namespace game {

// A wardrobe door that lets Vorrelle's head fly out when it is opened with "openV".
class GardeDoorOpenVorrelle : public engine::Component {
  public:
    bool doorOpen = false;
    engine::Ref<engine::GameObject> vorrelle;     // the head, inactive in the scene
    engine::Ref<engine::GameObject> soundHolder;  // carries PlaySounds

    static constexpr double kHeadDelay = 0.5;

    void update() override;
    engine::Sequence headFly();

    static void describe(engine::Fields<GardeDoorOpenVorrelle>& f) {
        f.field("doorOpen", &GardeDoorOpenVorrelle::doorOpen)
            .field("vorrelle", &GardeDoorOpenVorrelle::vorrelle)
            .field("soundHolder", &GardeDoorOpenVorrelle::soundHolder)
            .op("headFly", &GardeDoorOpenVorrelle::headFly);
    }
};

}  // namespace game
