#pragma once
#include "engine/Engine.h"

namespace game {

// Puts the player's display and sound settings into effect in every scene that has it (the
// menu and each level's HUD): brightness, master, music and effects volume, and the key
// bindings. The store is read every frame, so a change on the settings page is felt at once.
class ApplySettings : public engine::Component {
  public:
    void awake() override;
    void update() override;

    static void describe(engine::Fields<ApplySettings>&) {}

  private:
    void apply();
};

}  // namespace game
