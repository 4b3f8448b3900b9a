/*
 * Reacts to the player's trigger contacts by counting a touched book, which the final door later
 * compares with its required number, and then removes the book.
 */
#include "game/world/PickUpObject.h"

#include "engine/physics/Collider.h"
#include "game/audio/PlaySounds.h"
#include "game/state/GameNames.h"
#include "game/state/PlayerControls.h"
#include "game/world/Counter.h"

namespace game {

void PickUpObject::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& item = other.gameObject();
    if (!item.compareTag(tags::book)) return;
    if (PlayerControls::outcome() != PlayerControls::Outcome::None)
        return;  // nothing is collected after the end
    if (auto* books = scriptHolder ? scriptHolder->getComponent<Counter>() : nullptr)
        books->countUp();
    else
        engine::Log::warning("PickUpObject: scriptHolder has no Counter");
    playCueAt(*this, pickup);
    // Comes last because item refers to the object being destroyed.
    engine::destroy(item);
}

ENGINE_COMPONENT(PickUpObject)

}  // namespace game
