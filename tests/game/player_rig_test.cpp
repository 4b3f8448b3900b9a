/*
 * Loads the "Greybox" scene and plays its player rig as a whole, from pressed keys through the
 * joystick to movement, footstep sounds and the knob's place on the screen. The fixture loads the
 * scene anew for each test and lets it run for half a second before the test body begins. Keys
 * stay down until they are released through Input::Driver, so a test lets go of one key before it
 * measures the next. Object paths and names in the scene are part of what is checked, and renaming
 * an object there breaks these tests.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/NewJoystickScript.h"
#include "game/state/GameSettings.h"
#include "game/state/saveSensitivityData.h"

using namespace engine;
using namespace game;

namespace {
struct PlayerRig : ::testing::Test {
    Runtime rt;
    GameObject* player = nullptr;
    // The assertions here are fatal: if the scene or the player is missing, the test body is not
    // run and cannot use a null player.
    void SetUp() override {
        ASSERT_TRUE(rt.loadScene("Greybox"));
        player = rt.world().find("Player");
        ASSERT_TRUE(player);
        rt.runFor(0.5);
    }
    // Looks the stick up by its path on each call and dereferences without a check, so a moved or
    // renamed joystick crashes the test instead of failing it.
    NewJoystickScript& stick() {
        return *rt.world().findPath("Player/PlayerUI/Joystick")->getComponent<NewJoystickScript>();
    }
};
}  // namespace

// What the other parts of the game reach by name, tag and type name is there and wired.
TEST_F(PlayerRig, RigOffersWhatTheOtherPartsLookFor) {
    EXPECT_EQ(rt.world().findWithTag("Player"), player);
    EXPECT_TRUE(player->getComponent("FPSControllerNEW"));
    GameObject* camera = rt.world().find("Main Camera");
    ASSERT_TRUE(camera);
    EXPECT_EQ(Camera::main(), camera->getComponent<Camera>());
    // The lookup by type name returns the base component, hence the cast; it also gives null if
    // the name belongs to another class.
    auto* look = dynamic_cast<CameraFollowExample*>(camera->getComponent("CameraFollowExample"));
    ASSERT_TRUE(look);
    EXPECT_EQ(look->YawSpeed, 150);  // loaded by the rig's own holder
    EXPECT_EQ(look->SensData.get(),
              rt.world().findPath("Player/Sensitivity")->getComponent<saveSensitivityData>());
    auto* headBob = rt.world().findPath("Player/Head/HeadBob")->getComponent<Animation>();
    ASSERT_TRUE(headBob);
    EXPECT_TRUE(headBob->findState("HeadBobAnimation"));
    // Started at the level's spawn point.
    const Vec3 spawn = rt.world().find("PlayerSpawn")->transform().position();
    // Only x and z are compared, since the height may settle during the half second of SetUp.
    // Without input the player must not drift sideways.
    EXPECT_NEAR(player->transform().position().x, spawn.x, 1e-3f);
    EXPECT_NEAR(player->transform().position().z, spawn.z, 1e-3f);
}

TEST_F(PlayerRig, KeysPushTheStickFullyAndFootfallsSoundConcrete) {
    Audio& audio = *Audio::current();
    const Vec3 from = player->transform().position();
    Input::Driver::key(Key::W, true);
    rt.step();
    EXPECT_EQ(stick().inputDir, Vec2(0, 1));
    // Drops whatever sounded before, so that only the footfalls of the next two seconds are
    // counted.
    audio.clearPlayLog();
    rt.runFor(2.0);
    // Four units a second for two seconds, along +z. The position was taken one frame earlier, and
    // that frame's 4 ÷ 60, about 0.07, fits in the tolerance.
    EXPECT_NEAR(player->transform().position().z - from.z, 4 * 2, 0.2f);
    int steps = 0;
    for (const PlayRecord& p : audio.playLog())
        if (p.source == "Footsteps") {
            ++steps;
            // rfind with position 0 matches only at the start of the string, so this is a prefix
            // test.
            EXPECT_EQ(p.clip.rfind("sounds/step_concrete_", 0), 0u) << p.clip;
        }
    // Two seconds hold 2.5 rounds and so about five footfalls; one more or less depends on where
    // in the round the walk began.
    EXPECT_GE(steps, 4);  // two footfalls in each 0.8-second round of the head bob
    EXPECT_LE(steps, 6);
    Input::Driver::key(Key::W, false);
    rt.step();
    EXPECT_EQ(stick().inputDir, Vec2(0));
}

TEST_F(PlayerRig, TheKnobStaysInsideItsRingWhenPushedFully) {
    for (const Key k : {Key::D, Key::W, Key::A}) {
        Input::Driver::key(k, true);
        rt.step();
        rt.step();
        const Rect ring = rt.world()
                              .findPath("Player/PlayerUI/Joystick")
                              ->getComponent<RectTransform>()
                              ->screenRect();
        const Rect knob = rt.world()
                              .findPath("Player/PlayerUI/Joystick/Knob")
                              ->getComponent<RectTransform>()
                              ->screenRect();
        // The full push must have length one exactly; a longer direction would carry the knob over
        // the ring.
        EXPECT_EQ(glm::length(stick().inputDir), 1.0f) << keyName(k);
        // Half a pixel is allowed on each side for rounding.
        EXPECT_GE(knob.x, ring.x - 0.5f) << keyName(k);
        EXPECT_GE(knob.y, ring.y - 0.5f) << keyName(k);
        EXPECT_LE(knob.x + knob.width, ring.x + ring.width + 0.5f) << keyName(k);
        EXPECT_LE(knob.y + knob.height, ring.y + ring.height + 0.5f) << keyName(k);
        // Released before the next key, since two held keys would push diagonally and a different
        // edge would be tested.
        Input::Driver::key(k, false);
        rt.step();
    }
}

// A rebound key walks, the key it replaced no longer does; the arrows always do.
TEST_F(PlayerRig, ARebindingMovesThePlayerWithTheNewKeyOnly) {
    settings::writeKey(settings::keyForward, Key::I);
    // Returns how far the player moved along z while k was held. The 0.2 seconds after the release
    // let the player come to rest, so that no motion leaks into the next measurement. At four
    // units a second, half a second gives about 2, well above the limit of 1 used below.
    auto walk = [&](Key k) {
        const float z = player->transform().position().z;
        Input::Driver::key(k, true);
        rt.runFor(0.5);
        Input::Driver::key(k, false);
        rt.runFor(0.2);
        return player->transform().position().z - z;
    };
    EXPECT_GT(walk(Key::I), 1.0f);
    EXPECT_NEAR(walk(Key::W), 0.0f, 0.05f);
    EXPECT_GT(walk(Key::Up), 1.0f);

    // A stored number that names no key: the default binding, and one warning.
    LogCapture log;
    // Written straight to Prefs, past settings::writeKey, to get a number that is no key into the
    // store.
    Prefs::setInt(settings::keyForward.key, 9999);
    EXPECT_GT(walk(Key::W), 1.0f);
    EXPECT_EQ(log.count("Setting \"keyForward\" holds 9999, outside 1.." +
                        std::to_string(settings::kLastKey) + "; using W"),
              1);
    // The walk lasts about 42 frames, yet the bad number may be reported only once, and nothing
    // else may warn.
    EXPECT_EQ(log.warningCount(), 1);
}
