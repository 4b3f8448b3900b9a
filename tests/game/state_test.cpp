/*
 * Checks the game state that outlives a scene: integers in Prefs, the static difficulty flags and
 * the object kept across scene loads. Most tests build their own Runtime, put a value in the store
 * or on a component, run the game code and read the result back from the other side. The
 * difficulty flags belong to no Runtime, so the test that sets them also clears them.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "game/menu/UnlockLevel2.h"
#include "game/state/Balance.h"
#include "game/state/BetweenScenesValues.h"
#include "game/state/GameNames.h"
#include "game/state/gameController.h"
#include "game/state/saveSensitivityData.h"

using namespace engine;
using namespace game;

namespace {
// With stored false the key is left unset and value is ignored.
struct SensitivityCase {
    bool stored;
    std::int32_t value;
    float expected;
};

// The holder stays inactive until both components exist and savedValue is set, because activating
// it is what loads the value. The result is read without stepping a frame, so loading must finish
// within setActive(true).
float loadWith(const SensitivityCase& c) {
    Runtime rt;
    if (c.stored) Prefs::setInt(prefkeys::SensSlideData, c.value);
    GameObject& holder = rt.world().createObject("Holder");
    holder.setActive(false);
    auto& data = holder.addComponent<saveSensitivityData>();
    auto& loader = holder.addComponent<gameController>();
    loader.savedValue = &holder;
    holder.setActive(true);
    return data.sliderValue;
}
}  // namespace

TEST(GameState, SensitivityLoadsFromTheStoreOr150) {
    // A stored 0 gives 150 just as a missing key does, while -5 comes back unchanged: loading
    // applies no lower bound.
    const SensitivityCase cases[] = {{false, 0, 150}, {true, 0, 150}, {true, 220, 220}, {true, -5, -5}};
    for (const auto& c : cases) EXPECT_EQ(loadWith(c), c.expected) << c.value;
}

TEST(GameState, LoadingDoesNotWriteTheStore) {
    Runtime rt;
    GameObject& holder = rt.world().createObject("Holder");
    holder.setActive(false);
    holder.addComponent<saveSensitivityData>();
    holder.addComponent<gameController>().savedValue = &holder;
    holder.setActive(true);
    EXPECT_FALSE(Prefs::hasKey(prefkeys::SensSlideData));
}

TEST(GameState, SaveDataCutsTowardsZero) {
    Runtime rt;
    auto& data = rt.world().createObject("Holder").addComponent<saveSensitivityData>();
    // -4.7 tells cutting from rounding down, which would give -5. 1e12 is beyond 32 bits and must
    // stop at INT32_MAX.
    const std::pair<float, std::int32_t> cases[] = {{123.9f, 123}, {-4.7f, -4}, {150.0f, 150}, {0.4f, 0}, {1e12f, INT32_MAX}};
    for (auto [in, out] : cases) {
        data.sliderValue = in;
        data.SaveData();
        EXPECT_EQ(Prefs::getInt(prefkeys::SensSlideData), out) << in;
    }
}

TEST(GameState, FreshInstallationReadsZero) {
    Runtime rt;
    // Relies on a new Runtime starting without the values that earlier tests stored.
    for (const char* k : {prefkeys::stcPoints, prefkeys::lv2Unlocked, prefkeys::lv3Unlocked, prefkeys::GDPRoption})
        EXPECT_EQ(Prefs::getInt(k), 0) << k;
}

TEST(GameState, DifficultyFlagsHoldAtMostOneChoice) {
    using D = BetweenScenesValues::Difficulty;
    BetweenScenesValues::choose(D::None);
    EXPECT_EQ(BetweenScenesValues::chosen(), D::None);
    for (D d : {D::Hard, D::Easy, D::Medium}) {
        BetweenScenesValues::choose(d);
        EXPECT_EQ(BetweenScenesValues::chosen(), d);
        // The flags add up as 0 or 1, so a sum of 1 shows that choosing cleared the previous flag.
        EXPECT_EQ(BetweenScenesValues::difficultyEasy + BetweenScenesValues::difficultyMedium +
                      BetweenScenesValues::difficultyHard,
                  1);
    }
    // Readers take the first flag in the order Easy, Medium, Hard.
    BetweenScenesValues::difficultyEasy = BetweenScenesValues::difficultyHard = true;
    // Medium is still set from the loop's last pass, so all three flags are true here.
    EXPECT_EQ(BetweenScenesValues::chosen(), D::Easy);
    BetweenScenesValues::choose(D::None);
}

TEST(GameState, BetweenScenesValuesSurvivesSceneLoads) {
    Runtime rt;
    ASSERT_TRUE(rt.loadScene("Sandbox"));
    GameObject* values = rt.world().findPath("Values");
    ASSERT_TRUE(values);
    ASSERT_TRUE(rt.loadScene("Sandbox"));
    // Comparing pointers shows it is the same object, not an equal one from the second load.
    EXPECT_EQ(rt.world().findPath("Values"), values);
}

TEST(GameState, OnlyTheFirstKeptValuesObjectSurvivesRepeatedLoads) {
    Runtime rt;
    for (int visit = 0; visit < 3; ++visit) {
        ASSERT_TRUE(rt.loadScene("Sandbox"));
        rt.step();
    }
    int kept = 0;
    for (GameObject* root : rt.world().roots())
        kept += root->getComponent<BetweenScenesValues>() != nullptr;
    EXPECT_EQ(kept, 1);
}

TEST(GameState, BalanceSumsStopAtTheLimitsOfTheStoredInteger) {
    Runtime rt;
    struct Case {
        std::int32_t before;
        std::int64_t amount;
        std::int32_t after;
    };
    // The amount is 64 bits wide because negating INT32_MIN gives 2147483648, one more than a
    // 32-bit integer holds.
    const Case cases[] = {
        {120, 30, 150},
        {5, -20, -15},  // no lower bound of its own
        {INT32_MAX - 10, 90, INT32_MAX},
        {INT32_MIN + 10, -90, INT32_MIN},
        {0, -std::int64_t{INT32_MIN}, INT32_MAX},  // a price of the 32-bit minimum, taken away
    };
    for (const Case& c : cases) {
        Prefs::setInt(prefkeys::stcPoints, c.before);
        EXPECT_EQ(addToBalance(c.amount), c.after) << c.before << " + " << c.amount;
        EXPECT_EQ(Prefs::getInt(prefkeys::stcPoints), c.after);
    }

    // Unlocking takes the scene-set price, whatever its value.
    auto& unlock = rt.world().createObject("Yes").addComponent<UnlockLevel2>();
    // Taking away this price adds 2147483648 to 25000, which passes the limit, so the balance
    // stops at INT32_MAX.
    unlock.cellar2Costs = INT32_MIN;
    Prefs::setInt(prefkeys::stcPoints, 25000);
    unlock.unlockLevel2();
    EXPECT_EQ(Prefs::getInt(prefkeys::stcPoints), INT32_MAX);
}
