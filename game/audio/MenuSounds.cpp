/*
 * Passes a menu's click to the MenuSounds component on the holder it is given, which plays the
 * clip at its own position.
 */
#include "game/audio/MenuSounds.h"

#include "game/audio/PlaySounds.h"

namespace game {
namespace {
// Gives null, with a warning, for an empty reference or a holder without the component; callers
// then skip the sound.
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

void MenuSounds::buttonClick() {
    playCueAt(*this, clickSound);
}
void MenuSounds::diffbuttonClick() {
    playCueAt(*this, diffclickSound);
}

ENGINE_COMPONENT(MenuSounds)

}  // namespace game
