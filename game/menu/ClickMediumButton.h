#pragma once
#include "engine/Engine.h"

namespace game {

// An older Medium button; only its play sequence acts, and nothing starts it.
class ClickMediumButton : public engine::Component {
  public:
    engine::Ref<engine::GameObject> difficultyHolder;
    engine::Ref<engine::GameObject> hardButton;
    engine::Ref<engine::GameObject> easyButton;
    engine::Ref<engine::GameObject> mediumButton;
    engine::Ref<engine::GameObject> ljudHolder;
    engine::Ref<engine::GameObject> loadingText;
    engine::Ref<engine::GameObject> backButton;
    bool cellar1Level = false;
    bool cellar2Level = false;
    bool cellar3Level = false;

    static constexpr double kLoadDelay = 2.0;

    // Loads the level its flags choose, kLoadDelay seconds later; the difficulty is left alone.
    engine::Sequence play();

    static void describe(engine::Fields<ClickMediumButton>& f) {
        using C = ClickMediumButton;
        f.field("difficultyHolder", &C::difficultyHolder)
            .field("hardButton", &C::hardButton)
            .field("easyButton", &C::easyButton)
            .field("mediumButton", &C::mediumButton)
            .field("ljudHolder", &C::ljudHolder)
            .field("loadingText", &C::loadingText)
            .field("backButton", &C::backButton)
            .field("cellar1Level", &C::cellar1Level)
            .field("cellar2Level", &C::cellar2Level)
            .field("cellar3Level", &C::cellar3Level)
            .op("play", &C::play);
    }
};

}  // namespace game
