#include "game/menu/PressBackButton.h"

#include "engine/audio/Audio.h"
#include "game/audio/StopAllSound.h"
#include "game/menu/MenuCalls.h"

namespace game {
namespace {
StopAllSound* soundSwitch(const engine::Ref<engine::GameObject>& holder) {
    auto* sound = holder ? holder->getComponent<StopAllSound>() : nullptr;
    if (!sound) engine::Log::warning("PressBackButton: audioStop has no StopAllSound");
    return sound;
}
}  // namespace

void PressBackButton::update() {
    if (!engine::Input::getKeyDown(engine::Key::Escape)) return;
    // A second press while the question is up would take the frozen state for the running one.
    if (!asking_ || !quitGameMenu || !quitGameMenu->activeSelf()) {
        auto* audio = engine::Audio::current();
        taken_ = {engine::Time::timeScale(), audio && audio->paused(),
                  optionsMenu && optionsMenu->activeSelf()};
        asking_ = true;
    }
    engine::Time::setTimeScale(0);
    show(quitGameMenu);
    if (auto* sound = soundSwitch(audioStop)) sound->stopSounds();
    hide(optionsMenu);
}

void PressBackButton::stay() {
    hide(quitGameMenu);
    if (!asking_) return;
    asking_ = false;
    engine::Time::setTimeScale(taken_.timeScale);
    if (!taken_.soundPaused)
        if (auto* sound = soundSwitch(audioStop)) sound->startSounds();
    if (taken_.optionsShown) show(optionsMenu);
}

ENGINE_COMPONENT(PressBackButton)

}  // namespace game
