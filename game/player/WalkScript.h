#pragma once
#include "engine/Engine.h"

namespace game {

// An earlier touch walker kept in the player rigs; it records the starting angles and a touch
// count that nothing reads.
class WalkScript : public engine::Component {
  public:
    engine::Ref<engine::GameObject> player;
    engine::Vec3 oRotation{0};
    float pitch = 0;
    float yaw = 0;
    float speed = 0.1f;
    int lastFingerId = -1;
    int touches = 0;

    void awake() override;
    void joystickTouch() {}
    void joystickTouchNot() { touches = 0; }

    static void describe(engine::Fields<WalkScript>& f) {
        f.field("player", &WalkScript::player)
            .field("oRotation", &WalkScript::oRotation)
            .field("pitch", &WalkScript::pitch)
            .field("yaw", &WalkScript::yaw)
            .field("speed", &WalkScript::speed)
            .field("lastFingerId", &WalkScript::lastFingerId)
            .field("touches", &WalkScript::touches)
            .op("joystickTouch", &WalkScript::joystickTouch)
            .op("joystickTouchNot", &WalkScript::joystickTouchNot);
    }
};

}  // namespace game
