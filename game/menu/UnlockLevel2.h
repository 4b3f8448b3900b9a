/*
 * Declares the component behind a level purchase, whose one operation is listed by name in
 * describe. That operation stores the unlock, lowers the balance, re-enables the four buttons,
 * hides the offer and the lock label and rewrites the balance text, in that order.
 */
#pragma once
#include <cstdint>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// Yes on the unlock offer of level 2: stores the unlock and takes its price from the balance.
class UnlockLevel2 : public engine::Component {
  public:
    engine::Ref<engine::GameObject> ljudHolder;
    engine::Ref<engine::Button> level1Button;
    engine::Ref<engine::Button> level2Button;
    engine::Ref<engine::Button> level3Button;
    engine::Ref<engine::Button> backButton;
    engine::Ref<engine::GameObject> UnlockThisLevelMenu;
    engine::Ref<engine::GameObject> Text;  // the level's lock label
    // Kept as a positive number: unlockLevel2 negates it, so 500 here lowers the balance by 500.
    std::int32_t cellar2Costs = 0;
    engine::Ref<engine::Text> stcPoints;

    void unlockLevel2();

    static void describe(engine::Fields<UnlockLevel2>& f) {
        using U = UnlockLevel2;
        f.field("ljudHolder", &U::ljudHolder)
            .field("level1Button", &U::level1Button)
            .field("level2Button", &U::level2Button)
            .field("level3Button", &U::level3Button)
            .field("backButton", &U::backButton)
            .field("UnlockThisLevelMenu", &U::UnlockThisLevelMenu)
            .field("Text", &U::Text)
            .field("cellar2Costs", &U::cellar2Costs)
            .field("stcPoints", &U::stcPoints)
            .op("unlockLevel2", &U::unlockLevel2);
    }
};

}  // namespace game
