#pragma once
// Presses the button on its object when a key goes down (a controller's Start pausing the
// game, say), while the button is on screen and interactable.
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Registry.h"

namespace engine {

class ButtonShortcut : public Component {
  public:
    std::string key;  // a key name (see keyFromName)

    void start() override;
    void update() override;

    static void describe(Fields<ButtonShortcut>& f) { f.field("key", &ButtonShortcut::key); }
};

}  // namespace engine
