#pragma once
// Everything a game component needs from the engine.
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Action.h"
#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
