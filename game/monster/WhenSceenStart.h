#pragma once
#include "engine/Engine.h"

namespace engine {
class Image;
}

namespace game {

// Level start-up: fades the picture in and hands the difficulty chosen in the menu to the
// monster as its two drain rates.
class WhenSceenStart : public engine::Component {
  public:
    engine::Ref<engine::GameObject> difficultyHolder;  // not read
    engine::Ref<engine::GameObject> vorrelle;
    engine::Ref<engine::Image> fadeBlack;
    engine::Ref<engine::Image> bloodScreen;

    static constexpr float kBloodClearSeconds = 0.2f;
    static constexpr float kFadeInSeconds = 4;

    // Drain rates in health points per second, near band then far band.
    struct Rates {
        float nearRate, farRate;
        const char* label;
    };
    static constexpr Rates kEasy{30, 15, "EASY"};
    static constexpr Rates kMedium{60, 30, "MEDIUM"};
    static constexpr Rates kHard{100, 50, "HARD"};

    void start() override;

    static void describe(engine::Fields<WhenSceenStart>& f) {
        f.field("difficultyHolder", &WhenSceenStart::difficultyHolder)
            .field("vorrelle", &WhenSceenStart::vorrelle)
            .field("fadeBlack", &WhenSceenStart::fadeBlack)
            .field("bloodScreen", &WhenSceenStart::bloodScreen);
    }
};

}  // namespace game
