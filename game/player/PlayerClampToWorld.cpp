#include "game/player/PlayerClampToWorld.h"

namespace game {

namespace {
// The low bound wins when the rectangle is narrower than twice the margin, as it is tested first.
float clampAxis(float v, float min, float max, float buffer) {
    if (v < min + buffer) return min + buffer;
    if (v > max - buffer) return max - buffer;
    return v;
}
}  // namespace

void PlayerClampToWorld::update() {
    const engine::Vec3 p = transform().position();
    const engine::Vec3 q(clampAxis(p.x, worldsizeMinX, worldsizeMaxX, edgeOfWorldBuffer), p.y,
                         clampAxis(p.z, worldsizeMinZ, worldsizeMaxZ, edgeOfWorldBuffer));
    // Untouched placements stay untouched, so physics sees no move.
    if (q != p) transform().setPosition(q);
}

ENGINE_COMPONENT(PlayerClampToWorld)

}  // namespace game
