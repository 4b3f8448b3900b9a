#pragma once
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Text.h"

namespace game {

// The help page's text for the device in use: the controls paragraph for touch, keyboard and
// mouse, or a controller (whichever was used last), followed by the text for all. In the
// keyboard text {forward}, {back}, {left}, {right}, {run} and {interact} name the bound keys.
class DeviceHelp : public engine::Component {
  public:
    std::string touch;
    std::string keyboardMouse;
    std::string controller;
    std::string common;

    // The text for a device, as it is shown.
    std::string textFor(engine::Input::Device device) const;

    void update() override;

    static void describe(engine::Fields<DeviceHelp>& f) {
        f.field("touch", &DeviceHelp::touch)
            .field("keyboardMouse", &DeviceHelp::keyboardMouse)
            .field("controller", &DeviceHelp::controller)
            .field("common", &DeviceHelp::common);
    }
};

}  // namespace game
