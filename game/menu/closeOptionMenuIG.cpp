#include "game/menu/closeOptionMenuIG.h"

#include "engine/audio/Audio.h"
#include "game/menu/MenuCalls.h"
#include "game/player/NewJoystickScript.h"
#include "game/state/PlayerControls.h"
#include "game/state/saveSensitivityData.h"

namespace game {

// An unset holder and a holder without the component end in the same warning, and who names the
// caller in it.
void saveSensitivity(const engine::Ref<engine::GameObject>& holder, const char* who) {
    if (auto* data = holder ? holder->getComponent<saveSensitivityData>() : nullptr)
        data->SaveData();
    else
        engine::Log::warning(who, ": savedValue has no saveSensitivityData");
}

void closeOptionMenuIG::start() {
    listenToClick(btn1, *this, &closeOptionMenuIG::TaskOnClick, "closeOptionMenuIG");
}

void closeOptionMenuIG::TaskOnClick() {
    engine::Time::setTimeScale(1);
    if (auto* audio = engine::Audio::current()) audio->setPaused(false);
    saveSensitivity(savedValue, "closeOptionMenuIG");
    hide(optionMenu);
    // A sequence that took the controls away (death, a caught sequence, the light-off event,
    // the end) keeps them; the options button, which the menu took, comes back with them.
    if (PlayerControls::held()) {
        engine::Ref<engine::GameObject> button = optionButton;
        PlayerControls::whenHandedBack(*this, [button] { show(button); });
        return;
    }
    show(joystick);
    // The menu scene's copy has no joystick to reset.
    if (joystickReset) {
        if (auto* stick = joystickReset->getComponent<NewJoystickScript>())
            stick->resetJoystick();
        else
            engine::Log::warning("closeOptionMenuIG: \"", joystickReset->path(),
                                 "\" has no NewJoystickScript");
    }
    show(optionButton);
}

ENGINE_COMPONENT(closeOptionMenuIG)

}  // namespace game
