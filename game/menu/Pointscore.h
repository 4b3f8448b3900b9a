#pragma once
#include "engine/Engine.h"

namespace game {

// No fields, no behaviour.
class Pointscore : public engine::Component {};

}  // namespace game
