#pragma once
// SaveSensitivityData differs from the holder saveSensitivityData only in letter case; its files
// are named apart so that the tree also checks out on case-insensitive file systems.
#include "engine/Engine.h"

namespace game {

// Keeps its own object alive across scene changes.
class SaveSensitivityData : public engine::Component {
  public:
    void awake() override;
};

}  // namespace game
