/*
 * Advances the book display one digit per call, using the sprite on the image as the current
 * position.
 */
#include "game/world/Counter.h"

#include "engine/ui/Image.h"
#include "game/world/WorldSwitches.h"

namespace game {

// countUp() needs this starting sprite: it searches for the digit shown and does nothing if none
// matches.
void Counter::awake() {
    if (auto* image = getComponent<engine::Image>()) image->sprite = zero;
}

void Counter::countUp() {
    auto* image = getComponent<engine::Image>();
    if (!image) {
        engine::Log::warning("Counter: \"", gameObject().path(),
                             "\" has no image to show the books");
        return;
    }
    const engine::TextureRef* digits[] = {&zero, &one, &two,   &tree, &four,
                                          &five, &six, &seven, &eight};
    // With "two" showing, n is 2, the sprite becomes "tree" and counter rises by one. The digits
    // must be different textures, as the first match wins.
    for (int n = 0; n < 8; ++n) {
        if (image->sprite != *digits[n]) continue;
        image->sprite = *digits[n + 1];
        ++counter;
        if (n == 7) setShown(wellDoneText, true);
        return;
    }
    // Already showing eight: the ninth book changes nothing.
}

ENGINE_COMPONENT(Counter)

}  // namespace game
