/*
 * Reacts to the frame in which Escape goes down and otherwise does nothing.
 */
#include "game/menu/PressBackButton.h"

#include "game/audio/StopAllSound.h"
#include "game/menu/MenuCalls.h"

namespace game {

void PressBackButton::update() {
    if (!engine::Input::getKeyDown(engine::Key::Escape)) return;
    // The scale stays 0 when this handler returns; nothing in this class restores it.
    engine::Time::setTimeScale(0);
    show(quitGameMenu);
    // An empty holder and a missing StopAllSound share the warning branch.
    if (auto* sound = audioStop ? audioStop->getComponent<StopAllSound>() : nullptr)
        sound->stopSounds();
    else
        engine::Log::warning("PressBackButton: audioStop has no StopAllSound");
    hide(optionsMenu);
}

ENGINE_COMPONENT(PressBackButton)

}  // namespace game
