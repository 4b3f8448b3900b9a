#pragma once
#include "engine/Engine.h"
#include "game/state/saveSensitivityData.h"

namespace game {

// Fills the sensitivity holder from the preference store when the level starts.
class gameController : public engine::Component {
public:
    engine::Ref<engine::GameObject> savedValue;

    static constexpr float kDefaultSensitivity = 150;

    void awake() override;

    static void describe(engine::Fields<gameController>& f) { f.field("savedValue", &gameController::savedValue); }
};

}  // namespace game
