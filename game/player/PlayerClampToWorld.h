#pragma once
#include "engine/Engine.h"

namespace game {

// Keeps the player inside a rectangle of the ground plane, a margin away from its edges.
class PlayerClampToWorld : public engine::Component {
  public:
    float worldsizeMinX = 0;
    float worldsizeMaxX = 512;
    float worldsizeMinZ = 0;
    float worldsizeMaxZ = 512;
    float edgeOfWorldBuffer = 10;

    void update() override;

    static void describe(engine::Fields<PlayerClampToWorld>& f) {
        f.field("worldsizeMinX", &PlayerClampToWorld::worldsizeMinX)
            .field("worldsizeMaxX", &PlayerClampToWorld::worldsizeMaxX)
            .field("worldsizeMinZ", &PlayerClampToWorld::worldsizeMinZ)
            .field("worldsizeMaxZ", &PlayerClampToWorld::worldsizeMaxZ)
            .field("edgeOfWorldBuffer", &PlayerClampToWorld::edgeOfWorldBuffer);
    }
};

}  // namespace game
