#include "game/menu/PressBackButton.h"

#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuNavigator.h"
#include "engine/ui/UI.h"
#include "game/audio/StopAllSound.h"
#include "game/menu/MenuCalls.h"
#include "game/menu/SettingsMenu.h"
#include "game/menu/clickOptionButtonIG.h"
#include "game/state/GameSettings.h"

namespace game {
namespace {
StopAllSound* soundSwitch(const engine::Ref<engine::GameObject>& holder) {
    auto* sound = holder ? holder->getComponent<StopAllSound>() : nullptr;
    if (!sound) engine::Log::warning("PressBackButton: audioStop has no StopAllSound");
    return sound;
}

// P is the pause key unless the player has given it to an action.
bool pauseKeyFree() {
    namespace s = settings;
    for (const Setting* b : {&s::keyForward, &s::keyBack, &s::keyLeft, &s::keyRight,
                             &s::keyInteract, &s::keyRun})
        if (s::readKey(*b) == engine::Key::P) return false;
    return true;
}

bool pressBack(engine::MenuNavigator& page) {
    engine::GameObject* back = page.back.get();
    auto* b = back && back->activeInHierarchy() ? back->getComponent<engine::Button>() : nullptr;
    if (!b || !b->isInteractable()) return false;
    b->click();
    return true;
}
}  // namespace

void PressBackButton::update() {
    const bool back = engine::Input::getKeyDown(engine::Key::Escape);
    if (engine::Input::touchOnly()) {
        if (back) askToQuit();
        return;
    }
    const bool pause = !back && pauseButton && engine::Input::getKeyDown(engine::Key::P) &&
                       pauseKeyFree();
    if (back || pause) desktopBack(pause);
}

void PressBackButton::desktopBack(bool pauseKey) {
    if (SettingsMenu::tookEscape()) return;
    engine::UI* ui = engine::UI::of(gameObject());
    engine::MenuNavigator* page = ui ? ui->activeNavigator() : nullptr;
    if (page) {
        // P only answers on the pause menu itself, where it resumes.
        if (pauseKey && !(optionsMenu && &page->gameObject() == optionsMenu.get())) return;
        if (pressBack(*page)) return;
        if (!pauseKey && mainMenu && &page->gameObject() == mainMenu.get()) askToQuit();
        return;
    }
    // Playing. A level frozen by something else (an advertisement) is not paused over it.
    if (!pauseButton || engine::Time::timeScale() == 0) return;
    // Pausing is what leaving the window does: the options menu over the frozen level.
    if (auto* options = pauseButton->getComponent<clickOptionButtonIG>())
        options->OnApplicationPause(true);
    else
        engine::Log::warning("PressBackButton: pauseButton has no clickOptionButtonIG");
}

void PressBackButton::askToQuit() {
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
