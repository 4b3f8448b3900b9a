#pragma once
#include "engine/Engine.h"

namespace game {

// The tension sound: climbs while Vorrelle drains the player, sinks slowly afterwards.
class PlayMusic : public engine::Component {
  public:
    bool fading = false;

    static constexpr float kUpPerSecond = 0.4f;
    static constexpr float kDownPerSecond = 0.1f;

    void awake() override;
    void update() override;
    void fadeUp();
    void fadeDown() { fading = true; }
    void stopAudio();

    static void describe(engine::Fields<PlayMusic>& f) {
        f.field("fading", &PlayMusic::fading)
            .op("fadeUp", &PlayMusic::fadeUp)
            .op("fadeDown", &PlayMusic::fadeDown)
            .op("stopAudio", &PlayMusic::stopAudio);
    }
};

}  // namespace game
