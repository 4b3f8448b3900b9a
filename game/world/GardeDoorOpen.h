#pragma once
#include "engine/Engine.h"

namespace game {

// On a wardrobe door: once "openH" or "openV" starts, it leaves the interaction.
class GardeDoorOpen : public engine::Component {
  public:
    bool doorOpen = false;

    void update() override;

    static void describe(engine::Fields<GardeDoorOpen>& f) {
        f.field("doorOpen", &GardeDoorOpen::doorOpen);
    }
};

}  // namespace game
