#pragma once
#include "engine/Engine.h"

namespace game {

// Names one of the further level scenes; only its play sequence acts, and nothing starts it.
class WhatLevelIsVald : public engine::Component {
  public:
    bool warehouse = false;
    bool hotel = false;
    bool yard = false;
    bool swamp = false;

    static constexpr double kLoadDelay = 2.0;

    engine::Sequence play();

    static void describe(engine::Fields<WhatLevelIsVald>& f) {
        f.field("warehouse", &WhatLevelIsVald::warehouse)
            .field("hotel", &WhatLevelIsVald::hotel)
            .field("yard", &WhatLevelIsVald::yard)
            .field("swamp", &WhatLevelIsVald::swamp)
            .op("play", &WhatLevelIsVald::play);
    }
};

}  // namespace game
