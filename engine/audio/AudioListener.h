#pragma once
// Marks the ears of the scene, normally the main camera: the audio module places the listener
// at the first active one each frame.
#include "engine/scene/Registry.h"

namespace engine {

class AudioListener : public Component {
  public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
