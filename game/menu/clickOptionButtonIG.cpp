/*
 * Connects the button at start; its click stops game time and swaps the options button and
 * joystick for the menu.
 */
#include "game/menu/clickOptionButtonIG.h"

#include "game/menu/MenuCalls.h"

namespace game {

void clickOptionButtonIG::start() {
    listenToClick(btn1, *this, &clickOptionButtonIG::TaskOnClick, "clickOptionButtonIG");
}

void clickOptionButtonIG::TaskOnClick() {
    engine::Time::setTimeScale(0);
    show(optionMenu);
    hide(optionButton);
    hide(joystick);
}

ENGINE_COMPONENT(clickOptionButtonIG)

}  // namespace game
