#pragma once
#include "engine/Engine.h"

namespace game {

// A link button without behaviour; no fields.
class DownloadLink : public engine::Component {};

}  // namespace game
