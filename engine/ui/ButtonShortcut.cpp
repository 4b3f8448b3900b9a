/*
 * Polls a named key on every update and passes its press to the Button beside it.
 */
#include "engine/ui/ButtonShortcut.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace engine {

void ButtonShortcut::start() {
    if (keyFromName(key) == Key::Unknown)
        Log::warning("ButtonShortcut on ", gameObject().path(), ": no key named \"", key, "\"");
}

void ButtonShortcut::update() {
    // Looked up on each update, so a key changed at run time takes effect.
    const Key k = keyFromName(key);
    if (k == Key::Unknown || !Input::getKeyDown(k)) return;
    if (auto* b = getComponent<Button>(); b && b->isActiveAndEnabled() && b->isInteractable())
        b->click();
}

ENGINE_COMPONENT(ButtonShortcut)

}  // namespace engine
