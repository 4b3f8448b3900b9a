#pragma once
#include "engine/Engine.h"

namespace game {

// A heartbeat loop that quickens each time the player sees the ghost and calms down again in
// small steps, one every three seconds.
class HeartBeat : public engine::Component {
  public:
    engine::Ref<engine::GameObject> heartText;  // not read
    float pitch = 1;                            // kept in step with the emitter's pitch
    bool counderOn = false;                     // a count-down step is due

    static constexpr float kRise = 0.3f;
    static constexpr float kStep = 0.02f;
    static constexpr float kBase = 1.05f;  // at or below this the heart is calm
    static constexpr double kStepSeconds = 3;

    void awake() override;
    void update() override;
    virtual void seeGhost();
    virtual engine::Sequence countDown();

    static void describe(engine::Fields<HeartBeat>& f) {
        f.field("heartText", &HeartBeat::heartText)
            .field("pitch", &HeartBeat::pitch)
            .field("counderOn", &HeartBeat::counderOn)
            .op("seeGhost", &HeartBeat::seeGhost)
            .op("countDown", &HeartBeat::countDown);
    }

  private:
    void changePitch(float by);
};

}  // namespace game
