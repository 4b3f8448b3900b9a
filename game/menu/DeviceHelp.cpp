/*
 * Rewrites the help text on each update from the last device used, so a change of device or of a
 * bound key shows at once; an object without a Text is left alone.
 */
#include "game/menu/DeviceHelp.h"

namespace game {
using engine::Input;
using engine::InputAction;

std::string DeviceHelp::textFor(Input::Device device) const {
    std::string t = device == Input::Device::Controller      ? controller
                    : device == Input::Device::KeyboardMouse ? keyboardMouse
                                                             : touch;
    const std::pair<const char*, InputAction> names[] = {{"{forward}", InputAction::MoveForward},
                                                         {"{back}", InputAction::MoveBack},
                                                         {"{left}", InputAction::MoveLeft},
                                                         {"{right}", InputAction::MoveRight},
                                                         {"{run}", InputAction::Run},
                                                         {"{interact}", InputAction::Interact}};
    // The search resumes where the last replacement was made, so a placeholder that occurs twice
    // is filled both times, whichever device's text holds it.
    for (const auto& [name, action] : names)
        for (size_t at = t.find(name); at != std::string::npos; at = t.find(name, at))
            t.replace(at, std::string(name).size(), engine::keyName(Input::boundKey(action)));
    // Added after the replacement, so placeholders in common stay as typed.
    return common.empty() ? t : t + "\n" + common;
}

void DeviceHelp::update() {
    if (auto* text = getComponent<engine::Text>()) text->text = textFor(Input::lastDevice());
}

ENGINE_COMPONENT(DeviceHelp)

}  // namespace game
