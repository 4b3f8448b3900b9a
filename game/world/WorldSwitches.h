#pragma once
// Small switches the world components share: showing and hiding scene objects, and taking the
// player's controls away.
#include <string_view>

#include "engine/Engine.h"
#include "game/state/Shown.h"

namespace game {

// Stops a named clip on the holder's animation player.
void stopClip(const engine::Ref<engine::GameObject>& holder, const std::string& clip,
              std::string_view caller);

// Plays a named clip on an object's animation player; false (with a warning) when it has none.
bool playClip(engine::GameObject& object, const std::string& clip, std::string_view caller);

}  // namespace game
