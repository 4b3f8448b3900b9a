#pragma once
#include "engine/Engine.h"

namespace game {

// A link button without behaviour; no fields.
class NewGameLink2 : public engine::Component {};

}  // namespace game
