#include "game/menu/clickOptionButtonIG.h"

#include "engine/app/AppEvents.h"
#include "engine/audio/Audio.h"
#include "game/menu/MenuCalls.h"

namespace game {

void clickOptionButtonIG::awake() {
    pauseListener_ =
        engine::AppEvents::onPause([this](bool paused) { OnApplicationPause(paused); });
}

void clickOptionButtonIG::start() {
    listenToClick(btn1, *this, &clickOptionButtonIG::TaskOnClick, "clickOptionButtonIG");
}

void clickOptionButtonIG::onDestroy() {
    engine::AppEvents::removeListener(pauseListener_);
}

// Leaving the game (the window loses focus, the phone sends the app away) pauses the level as
// the options button does; coming back finds the menu open. A game that is already frozen (a
// menu, the quit question, an advertisement) is left as it is.
void clickOptionButtonIG::OnApplicationPause(bool paused) {
    if (paused && engine::Time::timeScale() != 0) TaskOnClick();
}

void clickOptionButtonIG::TaskOnClick() {
    engine::Time::setTimeScale(0);
    if (auto* audio = engine::Audio::current()) audio->setPaused(true);
    show(optionMenu);
    hide(optionButton);
    hide(joystick);
}

ENGINE_COMPONENT(clickOptionButtonIG)

}  // namespace game
