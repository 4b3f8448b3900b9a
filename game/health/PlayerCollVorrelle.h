#pragma once
#include "engine/Engine.h"

namespace game {

// A marker scenes put on the player's body; it does nothing itself.
class PlayerCollVorrelle : public engine::Component {};

}  // namespace game
