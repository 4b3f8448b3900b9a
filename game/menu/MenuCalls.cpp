#include "game/menu/MenuCalls.h"

#include <string>

#include "game/audio/MenuSounds.h"
#include "game/state/GameNames.h"

namespace game {
namespace {
MenuSounds* menuSounds(const engine::Ref<engine::GameObject>& holder) {
    auto* sounds = holder ? holder->getComponent<MenuSounds>() : nullptr;
    if (!sounds) engine::Log::warning("Menu: ljudHolder has no MenuSounds");
    return sounds;
}
}  // namespace

void buttonClick(const engine::Ref<engine::GameObject>& ljudHolder) {
    if (auto* s = menuSounds(ljudHolder)) s->buttonClick();
}

void diffbuttonClick(const engine::Ref<engine::GameObject>& ljudHolder) {
    if (auto* s = menuSounds(ljudHolder)) s->diffbuttonClick();
}

void setInteractable(std::initializer_list<const engine::Ref<engine::Button>*> buttons, bool on) {
    for (const auto* b : buttons)
        if (*b) (*b)->setInteractable(on);
}

void writeBalance(const engine::Ref<engine::Text>& label) {
    if (label) label->setText(std::to_string(engine::Prefs::getInt(prefkeys::stcPoints)));
}

}  // namespace game
