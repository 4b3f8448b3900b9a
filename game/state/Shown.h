#pragma once
// Showing and hiding the objects a scene refers to (panels, messages, figures), shared by every
// subsystem.
#include "engine/Engine.h"

namespace game {

// Shows or hides an object the scene may have left unset (then nothing happens).
inline void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}
inline void show(const engine::Ref<engine::GameObject>& panel) {
    setShown(panel, true);
}
inline void hide(const engine::Ref<engine::GameObject>& panel) {
    setShown(panel, false);
}

}  // namespace game
