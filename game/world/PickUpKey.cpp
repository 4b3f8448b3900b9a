/*
 * Reacts to the player's trigger contacts by counting a touched key, playing the pickup sound and
 * removing the key from the scene.
 */
#include "game/world/PickUpKey.h"

#include "engine/physics/Collider.h"
#include "game/audio/PlaySounds.h"
#include "game/state/GameNames.h"
#include "game/state/PlayerControls.h"
#include "game/world/CountKey.h"

namespace game {

void PickUpKey::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& item = other.gameObject();
    if (!item.compareTag(tags::key)) return;
    if (PlayerControls::outcome() != PlayerControls::Outcome::None)
        return;  // nothing is collected after the end
    if (auto* keys = scriptHolder ? scriptHolder->getComponent<CountKey>() : nullptr)
        keys->countUpKey();
    else
        engine::Log::warning("PickUpKey: scriptHolder has no CountKey");
    // Played from this component rather than from the key, which is destroyed on the next line.
    playCueAt(*this, pickup);
    engine::destroy(item);
}

ENGINE_COMPONENT(PickUpKey)

}  // namespace game
