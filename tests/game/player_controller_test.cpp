/*
 * Drives a first-person controller through whole frames of a small physics world and checks where
 * the capsule ends up, how fast it falls and what the head bob and footsteps do meanwhile. A test
 * sets the stick's inputDir directly and steps the runtime; the controller moves the capsule,
 * marks the footstep script as walking and starts the head-bob clip, whose events then sound the
 * steps. Most checks need some settling frames first, because the capsule starts slightly above
 * the floor. The last test builds a bare world for a separate look script.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/FootStepScript2.h"
#include "game/player/NewJoystickScript.h"
#include "game/player/WalkScript.h"

using namespace engine;
using namespace game;

namespace {
constexpr float kDt = 1.0f / 60.0f;
constexpr float kUntouched = 0.77f;  // a head-bob speed the controller never sets

// position is the centre of the box, not a corner: the floor at y = -0.5 with height 1 has its top
// at 0.
struct Box {
    Vec3 position, size;
};

// A floor, a player capsule (radius 0.5, height 2) standing on it at the origin, the stick, the
// head-bob holder and the footstep holder below it (where the clip's events find it).
struct Rig {
    // Members are built in the order they are declared, so the runtime must stay first and headBob
    // before feet, its child. The constructor body then wires the references before a test steps
    // the first frame.
    Runtime rt;
    GameObject& floor = box("Floor", {{0, -0.5f, 0}, {80, 1, 80}});
    GameObject& headBob = rt.world().createObject("HeadBob");
    GameObject& feet = rt.world().createObject("Feet", &headBob);
    GameObject& stickObject = rt.world().createObject("Stick");
    GameObject& player = rt.world().createObject("Player");
    Animation& anim = headBob.addComponent<Animation>();
    AudioSource& emitter = feet.addComponent<AudioSource>();
    FootStepScript2& steps = feet.addComponent<FootStepScript2>();
    NewJoystickScript& stick = stickObject.addComponent<NewJoystickScript>();
    CharacterController& capsule = player.addComponent<CharacterController>();
    FPSControllerNEW& ctl = player.addComponent<FPSControllerNEW>();

    // The resting height of the capsule's centre is 1 (half of its height 2), so the default start
    // leaves a gap of 0.05 to fall through.
    explicit Rig(Vec3 start = {0, 1.05f, 0}, std::vector<Box> course = {}) {
        for (const Box& b : course) box("Obstacle", b);
        // Keeps the clip silent until a script starts it; otherwise isPlaying would say nothing
        // about the controller.
        anim.playAutomatically = false;
        anim.addClip(AnimationClip::load("anims/HeadBobAnimation.json"));
        steps.headBob = &headBob;
        for (int i = 1; i <= 4; ++i) steps.footstepConcrete.push_back(AudioClip::load(stepClip(i)));
        ctl.joystick = &stick;
        ctl.footstepScriptHolder = &feet;
        ctl.headBobAnimHolder = &headBob;
        player.transform().setPosition(start);
    }
    static std::string stepClip(int i) {
        return "sounds/step_concrete_" + std::to_string(i) + ".wav";
    }

    // The collider keeps its default size, so the object's scale alone gives the dimensions.
    GameObject& box(const char* name, const Box& b) {
        GameObject& o = rt.world().createObject(name);
        o.transform().setPosition(b.position);
        o.transform().setLocalScale(b.size);
        o.addComponent<BoxCollider>();
        return o;
    }
    Vec3 pos() const { return player.transform().position(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step();
    }
    AnimationState& bob() { return anim.state("HeadBobAnimation"); }
};

// Drops the height, so that settling or falling does not count as walking speed.
Vec3 horizontal(Vec3 v) {
    return {v.x, 0, v.z};
}
}  // namespace

// Distinct speeds for forward, backward and sideways, so that a wrong row or field shows.
TEST(PlayerController, SpeedAndHeadBobFollowTheStick) {
    // The larger axis picks the row and scales its speed, while both axes give the direction:
    // (0.7, 0.2) moves at 3 × 0.7 = 2.1 along the normalized stick vector.
    struct Case {
        Vec2 d;
        float yaw;
        float speed;  // units per second along the stick's direction
        float bob;    // head-bob speed afterwards
    };
    const Case cases[] = {
        {{0, 1}, 0, 4, 1},                   // full forward
        {{0, 1}, 90, 4, 1},                  // forward is where the player faces
        {{0.1f, 0.5f}, 0, 2, 0.64f},         // 4 × 0.5
        {{0, 0.3f}, 0, 1.2f, 0.54f},         // 4 × 0.3
        {{0, -0.2f}, 0, 0.8f, 0.54f},        // slight backward pull: forward speed
        {{0, -0.5f}, 0, 1.0f, 0.54f},        // backward speed 2 × 0.5
        {{0.7f, 0.2f}, 0, 2.1f, 0.64f},      // sideways 3 × 0.7
        {{-0.6f, -0.6f}, 0, 1, kUntouched},  // exact diagonal: unit speed
        {{0.2f, -0.3f}, 0, 1, kUntouched},   // -0.3 exactly: no row
        {{0, 0}, 0, 0, kUntouched},          // released
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "d=(" << c.d.x << ", " << c.d.y << ") yaw " << c.yaw);
        // A new rig for each case, so that no speed or head-bob state carries over from the row
        // before.
        Rig r;
        r.ctl.backwardSpeed = 2;
        r.ctl.sidestepSpeed = 3;
        r.player.transform().setEulerAngles({0, c.yaw, 0});
        r.frames(10);  // settle on the floor
        // Written after the settling frames, so that a value still there at the end proves that
        // the moving frames chose no head-bob speed.
        r.bob().speed = kUntouched;
        r.stick.inputDir = c.d;
        // Lets the new input take hold before the measured stretch begins.
        r.frames(2);
        const Vec3 from = r.pos();
        r.frames(30);
        // 30 frames last 0.5 s, so full forward covers 2 units and gives 2 ÷ 0.5 = 4.
        const Vec3 v = horizontal(r.pos() - from) / (30 * kDt);
        // Stick x is the player's right and stick y his forward, turned by the yaw. A released
        // stick has no direction, hence the variant that yields zero.
        const Vec3 dir = normalizedOrZero(quatFromEuler({0, c.yaw, 0}) * Vec3(c.d.x, 0, c.d.y));
        EXPECT_NEAR(glm::distance(v, dir * c.speed), 0, 0.02f) << v.x << ", " << v.z;
        EXPECT_FLOAT_EQ(r.bob().speed, c.bob);
        EXPECT_TRUE(r.capsule.isGrounded());
        // This field holds the fall speed, not the walking speed, so it stays zero on the ground
        // even while the player moves.
        EXPECT_EQ(r.ctl.velocity, Vec3(0));
    }
}

TEST(PlayerController, HeadBobStartsOnlyWhenPushedAlongAndAlreadyMoving) {
    Rig r;
    r.frames(10);
    EXPECT_FALSE(r.steps.isWalking);  // standing: no horizontal move
    r.stick.inputDir = {0, 1};
    r.rt.step();  // walk() still sees the standing frame
    EXPECT_FALSE(r.anim.isPlaying());
    // The walking flag is set in the first moving frame, one frame before the head bob can start.
    EXPECT_TRUE(r.steps.isWalking);
    r.rt.step();
    EXPECT_TRUE(r.anim.isPlaying("HeadBobAnimation"));

    // Stopped by hand so that a restart during the sideways stretch would show.
    r.anim.stop();
    r.stick.inputDir = {1, 0.2f};  // mainly sideways: moves, but no walk request
    r.frames(10);
    EXPECT_TRUE(r.steps.isWalking);
    EXPECT_FALSE(r.anim.isPlaying());

    // One frame is enough for the flag to drop, since it follows the movement of that same frame.
    r.stick.inputDir = {0, 0};
    r.rt.step();
    EXPECT_FALSE(r.steps.isWalking);
    EXPECT_FALSE(r.anim.isPlaying());
}

TEST(PlayerController, FootfallsOfTheHeadBobPlayRandomStepsAndStopWhenStanding) {
    Rig r;
    Audio& audio = *Audio::current();
    r.frames(10);
    r.stick.inputDir = {0, 1};
    // Two frames are needed to start the head bob: the first only makes the player move.
    r.frames(2);
    audio.clearPlayLog();
    r.frames(96);  // 1.6 s at head-bob speed 1: footfalls at 0.2, 0.6, 1.0 and 1.4 s of the clip
    // The pick among the four clips is random, so the test fixes the number of plays and the
    // common name prefix, not which clips are heard.
    std::set<std::string> heard;
    for (const PlayRecord& p : audio.playLog()) {
        EXPECT_EQ(p.kind, PlayKind::OneShot);
        EXPECT_EQ(p.source, "Feet");
        EXPECT_FLOAT_EQ(p.volume, 1.0f);
        heard.insert(p.clip);
    }
    EXPECT_EQ(audio.playLog().size(), 4u);
    for (const std::string& clip : heard)
        EXPECT_EQ(clip.rfind("sounds/step_concrete_", 0), 0u) << clip;

    // A footfall after the player stopped silences the emitter and ends the head bob.
    r.stick.inputDir = {0, 0};
    r.rt.step();
    // Calls the clip's event handler directly, as a late footfall would, after the walking flag
    // has dropped.
    r.steps.step();
    EXPECT_FALSE(r.anim.isPlaying());
    EXPECT_EQ(audio.voiceCount(), 0u);

    // Forces the flag back on, so that only the empty clip list can explain the silence.
    r.steps.isWalking = true;
    r.steps.footstepConcrete.clear();
    audio.clearPlayLog();
    r.steps.step();  // nothing to pick from
    EXPECT_TRUE(audio.playLog().empty());
}

TEST(PlayerController, FallsUnderGravityWithAQuarterOfTheControl) {
    // Starts 5 units above the resting height, which leaves well over ten frames in the air.
    Rig r({0, 6, 0});
    const float g = Physics::current()->gravity().y;
    r.stick.inputDir = {0, 1};
    Vec3 expected = r.pos();
    for (int k = 1; k <= 10; ++k) {
        r.rt.step();
        // The move applies gravity once more on top of the accumulated fall speed: in frame 6 that
        // is 6 ÷ 60 × g + g = 1.1 g. The forward part is a quarter of 4, thus 1.
        expected += kDt * Vec3(0, k * g * kDt + g, 1);  // fall speed grows by g × dt per frame
        ASSERT_NEAR(glm::distance(r.pos(), expected), 0, 1e-3f) << "frame " << k;
        // Only the accumulated part is kept in the field; the extra g goes into the move alone.
        ASSERT_NEAR(r.ctl.velocity.y, k * g * kDt, 1e-4f);
    }
    ASSERT_TRUE(r.rt.runUntil([&] { return r.capsule.isGrounded(); }, 3.0));
    EXPECT_EQ(r.ctl.velocity, Vec3(0));
    // Skips the frames around the landing, so that the measured stretch lies wholly on the ground
    // with full control.
    r.frames(2);
    const Vec3 from = r.pos();
    r.frames(30);
    EXPECT_NEAR(glm::length(horizontal(r.pos() - from)) / (30 * kDt), 4, 0.02f);
}

TEST(PlayerController, SwitchedOffInMidAirItHangsUntilSwitchedOn) {
    Rig r({0, 6, 0});
    r.stick.inputDir = {0, 1};
    r.frames(3);
    // Calls the operation by its name, and this disables the component.
    ASSERT_TRUE(callOp(r.ctl, "OnEndGame"));
    EXPECT_FALSE(r.ctl.enabled());
    const Vec3 held = r.pos();
    // The fall speed must survive the pause as it was, neither growing nor being cleared.
    const Vec3 fall = r.ctl.velocity;
    r.frames(60);
    EXPECT_EQ(r.pos(), held);
    EXPECT_EQ(r.ctl.velocity, fall);
    r.ctl.setEnabled(true);
    r.rt.step();
    EXPECT_LT(r.pos().y, held.y);
    EXPECT_GT(r.pos().z, held.z);
}

TEST(PlayerController, WallsBlockAndStairsClimb) {
    std::vector<Box> stairs;
    for (int i = 0; i < 6; ++i) {
        const float top = 0.2f * static_cast<float>(i + 1);
        // Each box stands on the floor, so its centre is at half its height. Depth and spacing are
        // both 0.5, so the steps join without gaps: the first covers z 2 to 2.5, the sixth 4.5 to
        // 5 with its top at 1.2.
        stairs.push_back({{0, top / 2, 2.25f + 0.5f * static_cast<float>(i)}, {4, top, 0.5f}});
    }
    // Covers z 5 to 13 at the height of the last step, long enough that 10 units of walking do not
    // run off its end.
    stairs.push_back({{0, 0.6f, 9}, {4, 1.2f, 8}});  // landing
    struct Case {
        const char* name;
        std::vector<Box> course;
        // Front face minus the capsule's radius: the wall begins at 3.25 - 0.25 = 3, so the centre
        // stops at 2.5. A limit of 1e9 means none.
        float maxZ;    // the capsule gets no further forward
        float height;  // capsule centre height at the end
    };
    const Case cases[] = {
        {"wall", {{{0, 1.5f, 3.25f}, {6, 3, 0.5f}}}, 2.5f, 1.0f},
        {"ledge above the step height", {{{0, 0.3f, 4}, {6, 0.6f, 2}}}, 2.5f, 1.0f},
        {"stairs of 0.2", stairs, 1e9f, 2.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r({0, 1.05f, 0}, c.course);
        r.frames(10);
        r.stick.inputDir = {0, 1};
        r.frames(150);  // 2.5 s: 10 units on open ground
        EXPECT_LE(r.pos().z, c.maxZ + 0.05f);
        // The lower bound shows that he did walk up to the obstacle: 2.5 - 0.3 = 2.2 for a blocked
        // course, 8 - 0.3 = 7.7 for the stairs.
        EXPECT_GT(r.pos().z, std::min(c.maxZ, 8.0f) - 0.3f);
        EXPECT_NEAR(r.pos().y, c.height, 0.05f);
    }
}

TEST(PlayerController, StandsUprightAgainAfterOneFrame) {
    Rig r;
    r.frames(5);
    // Tilted on all three axes; pitch and roll must vanish while the yaw of 40 survives.
    r.player.transform().setEulerAngles({25, 40, -15});
    r.rt.step();
    const Vec3 e = r.player.transform().eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3f);
    EXPECT_NEAR(e.z, 0, 1e-3f);
    EXPECT_NEAR(e.y, 40, 1e-3f);
}

TEST(PlayerController, StartsAtThePlayerSpawnWhenThereIsOne) {
    for (const bool withSpawn : {true, false}) {
        SCOPED_TRACE(withSpawn);
        Rig r({3, 1.05f, 4});
        r.player.transform().setEulerAngles({0, 30, 0});
        // The spawn is made before the first step, so it is already there when the controller
        // starts.
        if (withSpawn) {
            GameObject& spawn = r.rt.world().createObject("PlayerSpawn");
            spawn.transform().setPositionAndRotation({-5, 1.05f, 7}, quatFromEuler({0, 120, 0}));
        }
        r.rt.step();
        const Vec3 expected = withSpawn ? Vec3(-5, 1.05f, 7) : Vec3(3, 1.05f, 4);
        // Height is left out because the player drops onto the floor during that step.
        EXPECT_NEAR(glm::distance(horizontal(r.pos()), horizontal(expected)), 0, 1e-3f);
        EXPECT_NEAR(r.player.transform().eulerAngles().y, 30,
                    1e-3f);  // the spawn's rotation is not taken
    }
}

TEST(PlayerController, WalkScriptKeepsTheStartingAngles) {
    World w;
    GameObject& player = w.createObject("Player");
    player.transform().setEulerAngles({10, 200, 0});
    GameObject& o = w.createObject("Walker");
    // Inactive while its fields are set, so that the hook run on activation already finds the
    // player to read the angles from.
    o.setActive(false);
    auto& walk = o.addComponent<WalkScript>();
    walk.player = &player;
    // Any value but 0 would do; it shows that the operation really resets the count.
    walk.touches = 3;
    o.setActive(true);
    EXPECT_NEAR(walk.pitch, 10, 1e-3f);
    EXPECT_NEAR(walk.yaw, 200, 1e-3f);
    EXPECT_TRUE(callOp(walk, "joystickTouchNot"));
    EXPECT_EQ(walk.touches, 0);
}
