/*
 * Starts and stops named clips through an object's Animation component, logging a warning under
 * the caller's name when the object has none; stopping accepts an unset holder, while playing
 * needs a real object.
 */
#include "game/world/WorldSwitches.h"

#include "engine/anim/Animation.h"

namespace game {

void stopClip(const engine::Ref<engine::GameObject>& holder, const std::string& clip,
              std::string_view caller) {
    if (!holder) return;
    if (auto* anim = holder->getComponent<engine::Animation>())
        anim->stop(clip);
    else
        engine::Log::warning(caller, ": \"", holder->path(), "\" has no animation player");
}

bool playClip(engine::GameObject& object, const std::string& clip, std::string_view caller) {
    if (auto* anim = object.getComponent<engine::Animation>()) return anim->play(clip);
    engine::Log::warning(caller, ": \"", object.path(), "\" has no animation player for \"", clip,
                         "\"");
    return false;
}

}  // namespace game
