/*
 * Covers two ways of sounding a player's steps, and the clamp that keeps him inside the world. The
 * first script is driven by calls to walk() and stopwalk(): contact with a named ground selects
 * the surface, and a looped clip starts when that surface needs a different one. The second reads
 * the keyboard and the capsule's grounded state each frame and sounds single steps from a timer.
 * Both are judged from the audio play log, which keeps growing until a test clears it.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "game/player/Footsteps.h"
#include "game/player/PlayerClampToWorld.h"
#include "game/player/PlayerRunAndFootsteps.h"

using namespace engine;
using namespace game;

namespace {
constexpr float kDt = 1.0f / 60.0f;
const std::string kGrass = "sounds/step_grass_1.wav", kWood = "sounds/step_wood_1.wav",
                  kConcrete = "sounds/step_concrete_1.wav";

// Presses the capsule down each frame, as a controller would.
class Gravity : public Component {
  public:
    // The speed is constant and does not build up as in a real fall: each frame moves the capsule
    // by gravity × dt. The steady downward push also keeps it in contact with the ground while it
    // stands.
    void update() override {
        getComponent<CharacterController>()->move(Physics::kDefaultGravity * Time::deltaTime());
    }
};

// Three grounds side by side, named as the footstep surfaces, and a player with a capsule and
// an emitter standing on the first.
struct Grounds {
    // The runtime comes first because the members after it are created in its world or read its
    // audio. Each test, and each key case, builds its own set and so begins with fresh objects.
    Runtime rt;
    Audio& audio = *Audio::current();
    GameObject& headBob = rt.world().createObject("HeadBob");
    GameObject& player = rt.world().createObject("Player");
    CharacterController& capsule = player.addComponent<CharacterController>();
    AudioSource& emitter = player.addComponent<AudioSource>();

    Grounds() {
        // The order gives the index used by standOn: ground i lies at x = 10 × i. The last name,
        // Rock, selects no surface.
        const char* names[] = {"Terrain", "Trappa", "House", "Rock"};
        for (int i = 0; i < 4; ++i) {
            GameObject& g = rt.world().createObject(names[i]);
            g.transform().setPosition({10.0f * static_cast<float>(i), -0.5f, 0});
            g.transform().setLocalScale({4, 1, 4});
            g.addComponent<BoxCollider>();
        }
        auto& anim = headBob.addComponent<Animation>();
        // The bob must come from the script under test, not from the clip starting by itself.
        anim.playAutomatically = false;
        anim.addClip(AnimationClip::load("anims/HeadBobAnimation.json"));
        standOn(0);
    }
    // The capsule's centre rests at 1, so 1.05 leaves a gap of 0.05. The push of 0.1 is longer
    // than that and therefore brings the capsule into contact with the new ground.
    void standOn(int ground) {
        player.transform().setPosition({10.0f * static_cast<float>(ground), 1.05f, 0});
        capsule.move({0, -0.1f, 0});
    }
    int plays(const std::string& clip) const {
        int n = 0;
        // Counts started clips of the Play kind only; one-shots would need a count of their own.
        for (const PlayRecord& p : audio.playLog()) n += p.clip == clip && p.kind == PlayKind::Play;
        return n;
    }
    bool bobbing() { return headBob.getComponent<Animation>()->isPlaying("HeadBobAnimation"); }
};

Footsteps& addFootsteps(Grounds& g) {
    auto& f = g.player.addComponent<Footsteps>();
    f.footstepGrass = AudioClip::load(kGrass);
    f.footstepWood = AudioClip::load(kWood);
    f.footstepConcrete = AudioClip::load(kConcrete);
    // The script starts and stops the head bob through this object.
    f.animationHolder = &g.headBob;
    return f;
}
}  // namespace

TEST(PlayerFootsteps, SurfaceChoosesTheLoopAndEachStartsOnce) {
    Grounds g;
    Footsteps& f = addFootsteps(g);
    struct Step {
        int ground;
        bool stopFirst;
        // Running totals over the whole table, not starts within one row.
        int grass, concrete;  // clip starts so far
        bool walkingSand, walkingTrappa;
    };
    // The rows build on each other: script, emitter and play log are kept from row to row, so
    // their order matters.
    const Step steps[] = {
        {0, false, 1, 0, true, false},  // Terrain: grass
        {1, false, 1, 1, false, true},  // Trappa: concrete
        {1, false, 1, 1, false, true},  // still Trappa: not again
        {1, true, 1, 2, false, true},   // after stopwalk: again
        {2, false, 1, 2, false, true},  // House (wood): nothing started, nothing stopped
        {3, false, 1, 2, false, true},  // another name keeps the surface
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message()
                     << "ground " << s.ground << (s.stopFirst ? " after stopwalk" : ""));
        g.standOn(s.ground);
        if (s.stopFirst) {
            // Stopping clears the walking flags, which is what lets the same surface start its
            // loop again in this row.
            f.stopwalk();
            EXPECT_FALSE(f.isWalking || f.walkingSand || f.walkingTrappa);
            EXPECT_FALSE(g.bobbing());
            EXPECT_FALSE(g.emitter.isPlaying());
        }
        // walk() is called in ten frames, as a held stick would do, yet the totals may rise by one
        // at most. A loop restarted on each call would add ten.
        for (int i = 0; i < 10; ++i) {
            f.walk();
            g.rt.step();
        }
        EXPECT_EQ(g.plays(kGrass), s.grass);
        EXPECT_EQ(g.plays(kConcrete), s.concrete);
        EXPECT_EQ(g.plays(kWood), 0);
        EXPECT_EQ(f.walkingSand, s.walkingSand);
        EXPECT_EQ(f.walkingTrappa, s.walkingTrappa);
        EXPECT_TRUE(f.isWalking);
        EXPECT_TRUE(g.bobbing());
    }
    // House selected wood and Rock changed nothing, so wood is still chosen at the end although no
    // wood clip was ever started.
    EXPECT_TRUE(f.woodWalk && !f.grassWalk && !f.concreteWalk);
}

TEST(PlayerRunAndFootsteps, StepsAtTheWalkingOrRunningInterval) {
    struct Case {
        // Keys held down for the whole case. Shift alone gives no step: it turns walking into
        // running, but needs a direction key beside it.
        std::vector<Key> keys;
        bool walking, running;
        float interval;  // seconds between steps; 0: silent
        const char* clip;
    };
    const Case cases[] = {
        {{Key::W}, true, false, 0.4f, "sounds/step_wood_1.wav"},
        {{Key::W, Key::LeftShift}, false, true, 0.2f, "sounds/step_wood_2.wav"},
        {{Key::D, Key::RightShift}, false, true, 0.2f, "sounds/step_wood_2.wav"},
        {{}, false, false, 0, nullptr},  // touch play: the input axes stay 0
        {{Key::LeftShift}, false, false, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.size());
        Grounds g;
        g.player.addComponent<Gravity>();
        auto& run = g.player.addComponent<PlayerRunAndFootsteps>();
        // Walking and running get different clips, so that the log tells which list a step came
        // from.
        run.walkSounds = {AudioClip::load("sounds/step_wood_1.wav")};
        run.runSounds = {AudioClip::load("sounds/step_wood_2.wav")};
        // One frame with no key held, so that the script has started before the input arrives.
        g.rt.step();
        for (Key k : c.keys) Input::Driver::key(k, true);
        g.audio.clearPlayLog();
        // 2.5 s: room for about 6 steps at 0.4 s or 12 at 0.2 s, well above the three required
        // below.
        for (int i = 0; i < 150; ++i) g.rt.step();
        EXPECT_EQ(run.isWalking, c.walking);
        EXPECT_EQ(run.isRunning, c.running);
        std::vector<double> times;
        for (const PlayRecord& p : g.audio.playLog()) {
            EXPECT_EQ(p.clip, c.clip);
            times.push_back(p.time);
        }
        if (c.interval == 0) {
            EXPECT_TRUE(times.empty());
            continue;
        }
        // Three steps give at least two gaps to measure; with fewer, the loop could pass while
        // checking next to nothing.
        ASSERT_GE(times.size(), 3u);
        // A step sounds in the first frame whose timer has passed the interval.
        for (size_t i = 1; i < times.size(); ++i) {
            // Frames are 1/60 s apart, so a gap can overshoot by about one frame. For 0.4 s the
            // accepted range is about 0.392 to 0.425 s.
            EXPECT_GT(times[i] - times[i - 1], c.interval - kDt / 2);
            EXPECT_LE(times[i] - times[i - 1], c.interval + kDt * 1.5);
        }
    }
}

TEST(PlayerRunAndFootsteps, FirstStepAfterLandingSoundsAtOnce) {
    Grounds g;
    g.player.addComponent<Gravity>();
    auto& run = g.player.addComponent<PlayerRunAndFootsteps>();
    run.walkSounds = {AudioClip::load(kGrass)};
    Input::Driver::key(Key::W, true);
    g.rt.step();
    // Two frames on the ground first, so that the jump starts from ordinary walking.
    g.rt.step();
    g.player.transform().setPosition({0, 3, 0});  // in the air
    g.rt.step();
    // In the air the timer is held at this constant instead of counting. It is already past the
    // walking interval, so the first grounded frame sounds a step without a wait.
    EXPECT_EQ(run.walkAudioTimer, PlayerRunAndFootsteps::kAirborneTimer);
    // Drops the steps made before the jump, so that the count below belongs to the landing alone.
    g.audio.clearPlayLog();
    ASSERT_TRUE(g.rt.runUntil([&] { return g.capsule.isGrounded(); }, 2));
    EXPECT_EQ(g.plays(kGrass), 1);  // in the landing frame
    // The landing step set the timer back, so the next one waits a full interval again.
    EXPECT_LT(run.walkAudioTimer, 0.1f);
}

TEST(PlayerClampToWorld, KeepsAMarginInsideTheWorld) {
    // Only x and z are clamped, each on its own, to the range 10 to 502; y passes through as
    // given.
    struct Case {
        Vec3 from, to;
    };
    const Case cases[] = {
        {{5, 1, 100}, {10, 1, 100}},     // x below 0 + 10
        {{100, 3, 600}, {100, 3, 502}},  // z above 512 - 10; the height stays
        {{-40, 0, -40}, {10, 0, 10}},   {{510, 7, 2}, {502, 7, 10}}, {{50, 2, 50}, {50, 2, 50}},
    };
    Runtime rt;
    GameObject& player = rt.world().createObject("Player");
    player.addComponent<PlayerClampToWorld>();
    for (const Case& c : cases) {
        // Each case sets the whole position anew, so one player can serve them all.
        player.transform().setPosition(c.from);
        rt.step();
        // Compared exactly: a clamped coordinate equals the limit itself, and one within the range
        // must not change at all.
        EXPECT_EQ(player.transform().position(), c.to) << c.from.x << ", " << c.from.z;
    }
}
