#pragma once
#include "engine/Engine.h"

namespace game {

// Carries the sensitivity holder; no behaviour.
class ClickOkQuitButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> savedValue;

    static void describe(engine::Fields<ClickOkQuitButton>& f) {
        f.field("savedValue", &ClickOkQuitButton::savedValue);
    }
};

}  // namespace game
