// The light-off event on the real player rig: the timeline of the ambient light, the face or
// the boom, the controls taken and handed back, and the joystick reset on the way out.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/RenderSettings.h"
#include "events_fixture.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/NewJoystickScript.h"
#include "game/world/FlashlightOff.h"

using namespace engine;
using eventstest::sameTimes;

namespace {

// The prefab scene authors place, wired to the player rig; the scene gives the sound holder.
const char* kLightsOut = R"(
  {"prefab": "ScareLightsOut", "name": "LightsOut", "position": [0, 1, 0],
   "overrides": [{"path": "", "set": {"FlashlightOff.soundHolder": "Sounds"}}]})";

// Every test builds its own stage, so ambient light, rig and event start afresh. The accessors
// dereference what they find without a check, so a test has to assert loaded() before it uses
// them.
struct LightsOut : eventstest::Stage {
    LightsOut() : Stage(kLightsOut, true) {}
    game::FPSControllerNEW& walk() { return *player->getComponent<game::FPSControllerNEW>(); }
    game::NewJoystickScript& stick() {
        return *at("Player/PlayerUI/Joystick")->getComponent<game::NewJoystickScript>();
    }
    // Across the floor; settling onto it does not count.
    bool movedFrom(Vec3 p) const {
        // Height is left out and the two floor distances are added, so 0.0006 along x and 0.0006
        // along z make 0.0012 and count as a move.
        const Vec3 d = player->transform().position() - p;
        return std::abs(d.x) + std::abs(d.z) > 1e-3f;
    }
    // The comparison is exact and ignores alpha. A colour with unequal channels, such as the one
    // the timeline test sets for the level, matches no value of v.
    bool ambientIs(float v) const {
        const Color c = RenderSettings::ambientColor();
        return c.r == v && c.g == v && c.b == v;
    }
};

}  // namespace

TEST(LightOff, EitherEndingRunsOnItsTimelineAndHandsBackAResetJoystick) {
    for (int number : {1, 2}) {
        SCOPED_TRACE(number == 1 ? "face ending" : "boom ending");
        LightsOut s;
        ASSERT_TRUE(s.loaded());
        // Unequal channels and an alpha of 0.5 keep the level's colour apart from the event's
        // black and white, and show that alpha is restored too.
        RenderSettings::setAmbientColor(Color(0.1f, 0.2f, 0.3f, 0.5f));
        Ref<GameObject> event = s.at("LightsOut");
        Ref<GameObject> face = s.at("LightsOut/Face");  // goes with the event
        // Set after loading and before the entry, so the ending is the one under test and not a
        // drawn one.
        event->getComponent<game::FlashlightOff>()->number = number;
        s.rt.runFor(0.5);  // the player settles on the floor
        auto* headBob = s.at("Player/Head/HeadBob")->getComponent<Animation>();
        // Head bob and footsteps are started by hand; otherwise the checks that the event stops
        // them would pass with nothing playing.
        headBob->play("HeadBobAnimation");
        auto* steps = s.at("Player/Head/HeadBob/Footsteps")->getComponent<AudioSource>();
        steps->playOneShot(AudioClip::load("sounds/girl.wav"));

        const double entry = s.enter(*s.player, "LightsOut");
        ASSERT_GE(entry, 0);
        EXPECT_FALSE(headBob->isPlaying("HeadBobAnimation"));
        EXPECT_FALSE(steps->isPlaying());
        EXPECT_FALSE(s.walk().enabled());
        const Color dim = RenderSettings::ambientColor();
        EXPECT_FLOAT_EQ(dim.r, 0.29f);
        EXPECT_FLOAT_EQ(dim.g, 0.33f);
        EXPECT_FLOAT_EQ(dim.b, 0.38f);
        // A direction the stick held when it was hidden; its release never came.
        s.stick().inputDir = Vec2(0, 1);
        // Taken after the entry, so getting the player into the trigger does not count as walking.
        const Vec3 stoodAt = s.player->transform().position();

        // The face shows from 5.5 to 9.2 s and control returns as it goes; the boom ending returns
        // control at 5.5 s, together with its sound.
        const double back = number == 1 ? 9.2 : 5.5;
        // Each probe yields the times, counted from the entry, at which its value flips. Watching
        // until 10.5 leaves over a second after the later ending for a stray change to show.
        auto seen = s.watch(
            {{"black", [&] { return s.ambientIs(0); }},
             {"white", [&] { return s.ambientIs(1); }},
             {"level's",
              [&] { return RenderSettings::ambientColor() == Color(0.1f, 0.2f, 0.3f, 0.5f); }},
             {"face", [&] { return face && face->activeSelf(); }},
             {"walk", [&] { return s.walk().enabled(); }},
             {"stick", [&] { return s.at("Player/PlayerUI/Joystick")->activeSelf(); }},
             {"look", [&] { return s.at("Player/PlayerUI/LookArea")->activeSelf(); }},
             {"event", [&] { return static_cast<bool>(event); }},
             {"moved", [&] { return s.movedFrom(stoodAt); }}},
            entry, 10.5);
        EXPECT_TRUE(sameTimes(seen["black"], {0.3, 4.0}));
        // The flash is white; the light that comes back is the level's own.
        EXPECT_TRUE(sameTimes(seen["white"], {0.1, 0.2}));
        // One flip only: the entry has already dimmed the light, so this probe starts out false.
        EXPECT_TRUE(sameTimes(seen["level's"], {4.0}));
        EXPECT_TRUE(
            sameTimes(seen["face"], number == 1 ? std::vector{5.5, 9.2} : std::vector<double>{}));
        // The controls flip from off to on and the event from present to gone, so one time fits
        // all four.
        for (const char* control : {"walk", "stick", "look", "event"})
            EXPECT_TRUE(sameTimes(seen[control], {back})) << control;
        EXPECT_TRUE(seen["moved"].empty()) << "the player walked";
        EXPECT_EQ(s.stick().inputDir, Vec2(0));
        EXPECT_EQ(RenderSettings::ambientColor(), Color(0.1f, 0.2f, 0.3f, 0.5f));

        // Cue times are on the runtime's clock, not counted from the entry, hence the added entry.
        EXPECT_TRUE(sameTimes(s.cueTimes("flickerLight"), {entry}));
        EXPECT_TRUE(sameTimes(s.cueTimes("lightButton"), {entry + 1.3}));
        EXPECT_TRUE(sameTimes(s.cueTimes("VorrelleBreath"), {entry + 1.3}));
        EXPECT_TRUE(sameTimes(s.cueTimes("vorrelleFace"),
                              number == 1 ? std::vector{entry + 5.5} : std::vector<double>{}));
        EXPECT_TRUE(sameTimes(s.cueTimes("BoomSound"),
                              number == 2 ? std::vector{entry + 5.5} : std::vector<double>{}));
    }
}

TEST(LightOff, OnlyThePlayerSetsItOffAndEachEndingIsDrawn) {
    LightsOut s;
    ASSERT_TRUE(s.loaded());
    const Color before = RenderSettings::ambientColor();
    // The tag has to match in case as well. Each visit must really reach the trigger, or the
    // checks for no effect below would prove nothing.
    for (const char* tag : {"player", "PLAYER", "Untagged"}) {
        s.visitor->setTag(tag);
        EXPECT_GE(s.enter(*s.visitor, "LightsOut"), 0) << tag;
        s.rt.runFor(0.5);
        s.leave(*s.visitor);
    }
    EXPECT_EQ(RenderSettings::ambientColor(), before);
    EXPECT_TRUE(s.walk().enabled());
    EXPECT_TRUE(s.at("Player/PlayerUI/Joystick")->activeSelf());
    EXPECT_TRUE(Audio::current()->playLog().empty());

    int drawn[3] = {0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        GameObject& o = s.world.createObject("Another");
        o.setActive(false);
        auto& off = o.addComponent<game::FlashlightOff>();
        o.setActive(true);
        // Also guards the index into drawn, whose element 0 stays unused.
        ASSERT_TRUE(off.number == 1 || off.number == 2) << off.number;
        ++drawn[off.number];
        s.world.destroy(o);
    }
    // Even odds give about 150 of each in 300 draws with a spread of about 9, so 100 allows for
    // chance but catches an ending that is rarely drawn.
    EXPECT_GT(drawn[1], 100);
    EXPECT_GT(drawn[2], 100);
}
