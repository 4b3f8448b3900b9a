/*
 * Every frame, shows the points display while the level 2 or level 3 text is active, and hides it
 * otherwise.
 */
#include "game/menu/CheckIfAllLevelOpen.h"

namespace game {

void CheckIfAllLevelOpen::update() {
    const bool visible =
        (level2Text && level2Text->activeSelf()) || (level3Text && level3Text->activeSelf());
    if (PointsText) PointsText->setActive(visible);
    if (Points) Points->setActive(visible);
}

ENGINE_COMPONENT(CheckIfAllLevelOpen)

}  // namespace game
