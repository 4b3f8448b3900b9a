#pragma once
// What the level 2 and level 3 buttons share.
#include <cstdint>

#include "engine/Engine.h"
#include "engine/ui/Button.h"

namespace game {

// Balance from which a locked level is offered for unlocking, whatever the level costs.
inline constexpr std::int32_t kUnlockThreshold = 25000;

struct LockedLevelButton {
    int level;
    const char* unlockKey;  // "lv2Unlocked" or "lv3Unlocked"
    const char* who;
    const engine::Ref<engine::GameObject>& difficultyMenu;
    const engine::Ref<engine::GameObject>& ljudHolder;
    const engine::Ref<engine::GameObject>& levelsMenu;
    const engine::Ref<engine::GameObject>& gameController;
    const engine::Ref<engine::GameObject>& unlockOffer;
    const engine::Ref<engine::GameObject>& notEnoughNotice;
    const engine::Ref<engine::Button>& level1Button;
    const engine::Ref<engine::Button>& level2Button;
    const engine::Ref<engine::Button>& level3Button;
    const engine::Ref<engine::Button>& backButton;

    void click() const;
};

}  // namespace game
