#include "game/ads/rotater.h"

namespace game {
namespace {
const engine::Vec3 kRight{1, 0, 0}, kUp{0, 1, 0}, kForward{0, 0, 1};
}

void rotater::update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();
    if (!manual) {
        // Most turn about one axis only; a turn by nothing would only round the rotation again.
        if (ySpeed != 0) t.rotate(kRight, ySpeed * dt, engine::Space::World);
        if (xSpeed != 0) t.rotate(kUp, xSpeed * dt, engine::Space::World);
        if (zSpeed != 0) t.rotate(kForward, zSpeed * dt, engine::Space::World);
        return;
    }
    if (const float h = engine::Input::getAxis("Horizontal"); h != 0)
        t.rotate(kUp, h * xSpeed * dt, engine::Space::World);
    if (const float v = engine::Input::getAxis("Vertical"); v != 0)
        t.rotate(kRight, v * ySpeed * dt, engine::Space::World);
}

ENGINE_COMPONENT(rotater)

}  // namespace game
