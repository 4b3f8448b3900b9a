#pragma once
#include "engine/Engine.h"

namespace game {

// No fields, no behaviour.
class WhatLevel : public engine::Component {};

}  // namespace game
