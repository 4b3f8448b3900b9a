/*
 * The same pairing of clip and operation as MenuButtonSounds, played through the shared playCueAt.
 */
#include "game/audio/MenuSounds.h"

#include "game/audio/PlaySounds.h"

namespace game {

void MenuSounds::buttonClick() {
    playCueAt(*this, clickSound);
}
void MenuSounds::diffbuttonClick() {
    playCueAt(*this, diffclickSound);
}

ENGINE_COMPONENT(MenuSounds)

}  // namespace game
