/*
 * Redraws the digit from the count each frame, so code that changes the count need not notify the
 * image.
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
    // A count outside 0..6 leaves the previous sprite in place.
    if (keys >= 0 && keys < 7) image->sprite = *digits[keys];
}

ENGINE_COMPONENT(CountKey)

}  // namespace game
