/*
 * Turns four flags into one scene name, waits kLoadDelay and loads that scene.
 */
#include "game/menu/WhatLevelIsVald.h"

#include "game/state/GameNames.h"

namespace game {

engine::Sequence WhatLevelIsVald::play() {
    // The first true flag wins: hotel and swamp together give Hotel.
    const char* scene = warehouse ? scenes::Warehouse
                        : hotel   ? scenes::Hotel
                        : yard    ? scenes::Farm
                        : swamp   ? scenes::Forest
                                  : nullptr;
    if (!scene) co_return;
    co_await engine::wait(kLoadDelay);
    engine::loadScene(scene);
}

ENGINE_COMPONENT(WhatLevelIsVald)

}  // namespace game
