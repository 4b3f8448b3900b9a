#pragma once
#include "engine/Engine.h"

namespace game {

// No fields, no behaviour.
class ClickVideoButton : public engine::Component {};

}  // namespace game
