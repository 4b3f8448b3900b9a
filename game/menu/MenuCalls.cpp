/*
 * Helpers that skip an unset button or label; the pointers in the button list are themselves
 * dereferenced unchecked and must not be null.
 */
#include "game/menu/MenuCalls.h"

#include <string>

#include "game/state/GameNames.h"

namespace game {

void setInteractable(std::initializer_list<const engine::Ref<engine::Button>*> buttons, bool on) {
    for (const auto* b : buttons)
        if (*b) (*b)->setInteractable(on);
}

void writeBalance(const engine::Ref<engine::Text>& label) {
    if (label) label->setText(std::to_string(engine::Prefs::getInt(prefkeys::stcPoints)));
}

}  // namespace game
