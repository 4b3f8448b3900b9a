#pragma once
// What the menu handlers share: switching panels, the menu click sounds, the levels menu's
// buttons and the points balance.
#include <cstdint>
#include <functional>
#include <initializer_list>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audio/MenuSounds.h"
#include "game/state/Balance.h"
#include "game/state/Shown.h"

namespace game {

void setInteractable(std::initializer_list<const engine::Ref<engine::Button>*> buttons, bool on);

// The stored balance as a plain decimal integer (negative ones with their minus sign).
void writeBalance(const engine::Ref<engine::Text>& label);

// Runs a private click handler whenever the button clicks, for as long as its owner lives.
template <class T>
void listenToClick(const engine::Ref<engine::Button>& button, T& owner, void (T::*handler)(),
                   const char* who) {
    if (!button) {
        engine::Log::warning(who, ": btn1 is not set");
        return;
    }
    engine::Ref<T> self(&owner);
    button->onClick.addListener(std::function<void()>([self, handler] {
        if (T* o = self.get()) (o->*handler)();
    }));
}

}  // namespace game
