/*
 * Shows the key count by picking the matching digit sprite on each update, after awake has set the
 * zero digit.
 */
#include "game/world/CountKey.h"

#include "engine/ui/Image.h"

namespace game {

void CountKey::awake() {
    if (auto* image = getComponent<engine::Image>()) image->sprite = zero;
}

void CountKey::update() {
    auto* image = getComponent<engine::Image>();
    if (!image) return;
    const engine::TextureRef* digits[] = {&zero, &one, &two, &tree, &four, &five, &six};
    // Exact float comparison works because keys moves in whole steps.
    for (int n = 0; n < 7; ++n)
        if (keys == static_cast<float>(n)) image->sprite = *digits[n];
}

ENGINE_COMPONENT(CountKey)

}  // namespace game
