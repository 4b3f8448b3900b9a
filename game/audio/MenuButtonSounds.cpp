/*
 * Both menu operations hand their own clip to the shared playCueAt with this component as the
 * place to play.
 */
#include "game/audio/MenuButtonSounds.h"

#include "game/audio/PlaySounds.h"

namespace game {

void MenuButtonSounds::buttonClick() {
    playCueAt(*this, buttonLjud);
}
void MenuButtonSounds::difficultyClick() {
    playCueAt(*this, difficultyLjud);
}

ENGINE_COMPONENT(MenuButtonSounds)

}  // namespace game
