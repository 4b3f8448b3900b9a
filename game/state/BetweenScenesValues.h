#pragma once
#include "engine/Engine.h"

namespace game {

// Carries the chosen difficulty from the menu into a level. The flags are static: they last
// one run of the application and do not depend on the component's object, which is kept across
// scene loads once: a later copy removes itself.
class BetweenScenesValues : public engine::Component {
public:
    static inline bool difficultyEasy = false;
    static inline bool difficultyMedium = false;
    static inline bool difficultyHard = false;

    enum class Difficulty { None, Easy, Medium, Hard };
    // Sets one flag and clears the other two in one step.
    static void choose(Difficulty d);
    // The first flag that is set, tested in the order Easy, Medium, Hard.
    static Difficulty chosen();

    void awake() override;
};

}  // namespace game
