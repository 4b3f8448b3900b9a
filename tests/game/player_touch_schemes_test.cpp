/*
 * Plays scripted fingers, and once a mouse, against several separate touch controls and checks the
 * turns, walks, log lines and clips that follow. Scenes are built in code, without level files.
 * Input given to Input::Driver is picked up by the next step, so the tests send an event, step,
 * and only then check. Expected speeds and angles are worked out from a frame of 1/60 second.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/app/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/player/EpicCitadelControl.h"
#include "game/player/MainCamera.h"
#include "game/player/MoveObjectTest.h"
#include "game/player/SwipeDetector.h"
#include "game/player/TestFingerTouches.h"

using namespace engine;
using namespace game;

namespace {
constexpr float kDt = 1.0f / 60.0f;

// The index in the list is the finger number. A finger lands at "at" and is shifted by "move" one
// frame later; xDeg and yDeg are the totals expected after that single shift.
struct FingerCase {
    struct Finger {
        Vec2 at, move;
    };
    std::vector<Finger> fingers;
    float xDeg, yDeg;
};
}  // namespace

TEST(PlayerMainCamera, RightHalfDragTurnsWithTheFirstFingerOncePerTouch) {
    const float step = 10 * 100 * kDt;  // 10 pixels at 100 degrees per pixel per second
    // One step is 1000 / 60, about 16.7 degrees. With two fingers down it is applied twice, about
    // 33.3, although the second finger rests. 30 pixels of pitch would be 50 degrees, so those
    // rows reach the limit of 45.
    const FingerCase cases[] = {
        {{{{900, 360}, {10, 0}}}, step, 0},
        {{{{900, 360}, {10, 0}}, {{1000, 300}, {0, 0}}}, 2 * step, 0},  // the first finger, twice
        {{{{300, 360}, {10, 0}}}, 0, 0},                                // left half
        {{{{630, 360}, {10, 0}}}, 0, 0},                                // ends on the middle line
        {{{{900, 360}, {0, 0}}, {{1000, 300}, {10, 0}}}, 0, 0},  // only the first finger counts
        {{{{900, 360}, {0, 30}}}, 0, -45},                       // pitch held within ±45
        {{{{900, 360}, {0, -30}}}, 0, 45},
    };
    for (const FingerCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.fingers[0].at.x << " + " << c.fingers.size() << " fingers");
        Runtime rt;
        GameObject& target = rt.world().createObject("Target");
        target.transform().setPosition({2, 1, 3});
        GameObject& cam = rt.world().createObject("Camera");
        // The component gets its target while the object is inactive, so that activation starts it
        // with the target already in place.
        cam.setActive(false);
        auto& mc = cam.addComponent<MainCamera>();
        mc.target = &target.transform();
        cam.setActive(true);
        for (size_t i = 0; i < c.fingers.size(); ++i)
            Input::Driver::touchDown(static_cast<int>(i), c.fingers[i].at);
        // Landing gets a frame of its own; the shift then arrives as movement of a finger that is
        // already down.
        rt.step();
        for (size_t i = 0; i < c.fingers.size(); ++i)
            if (c.fingers[i].move != Vec2(0))
                Input::Driver::touchMove(static_cast<int>(i), c.fingers[i].at + c.fingers[i].move);
        rt.step();
        EXPECT_NEAR(mc.xDeg, c.xDeg, 1e-3f);
        EXPECT_NEAR(mc.yDeg, c.yDeg, 1e-3f);
        // Without a turn the wanted rotation stays at identity, and the strict comparisons below
        // could not hold.
        if (c.xDeg == 0 && c.yDeg == 0) continue;
        // Eased a step towards the wanted rotation; the target turns with the camera, which sits
        // on it (distance 0).
        const Quat now = cam.transform().rotation();
        EXPECT_GT(angleBetween(kIdentityQuat, now), 0);
        EXPECT_LT(angleBetween(kIdentityQuat, now),
                  angleBetween(kIdentityQuat, mc.desiredRotation));
        // A quaternion and its negative are the same rotation, so a dot product of 1 or -1 both
        // mean equal.
        EXPECT_NEAR(std::abs(glm::dot(target.transform().rotation(), now)), 1, 1e-6f);
        EXPECT_LT(glm::distance(cam.transform().position(), target.transform().position()), 1e-5f);
    }
}

namespace {
// Ground on layer 8, a player capsule facing +z with the main camera on it, tilted 20 degrees
// down (a 60-degree view: rays through the top of the screen miss the ground).
struct Citadel {
    // Members are initialised in the order declared: the runtime must come first because the
    // others create their objects in its world, and the player must precede the camera, which is
    // its child.
    Runtime rt;
    GameObject& ground = makeGround();
    GameObject& player = rt.world().createObject("Player");
    CharacterController& capsule = player.addComponent<CharacterController>();
    GameObject& camera = rt.world().createObject("Main Camera", &player);
    EpicCitadelControl& ctl = player.addComponent<EpicCitadelControl>();

    Citadel() {
        player.transform().setPosition({0, 1.05f, 0});
        camera.setTag("MainCamera");
        camera.transform().setLocalPosition({0, 0.6f, 0});
        camera.transform().setLocalEulerAngles({20, 0, 0});
        camera.addComponent<Camera>();
        // No frame runs before the camera has its tag, tilt and Camera component. These five then
        // let the rig settle before a test reads positions.
        frames(5);
    }
    GameObject& makeGround() {
        GameObject& g = rt.world().createObject("Ground");
        g.setLayer(8);
        // With a thickness of 1, the top of the ground lies at y = 0, the height expected of a
        // tapped target point.
        g.transform().setPosition({0, -0.5f, 0});
        g.transform().setLocalScale({80, 1, 80});
        g.addComponent<BoxCollider>();
        return g;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.step();
    }
    // Down and up fall in separate frames with no movement between them. The lift has already been
    // processed on return, so a walk it starts can be checked at once.
    void tap(Vec2 p, int finger = 0) {
        Input::Driver::touchDown(finger, p);
        rt.step();
        Input::Driver::touchUp(finger, p);
        rt.step();
    }
    Vec3 pos() const { return player.transform().position(); }
    // Length without the height: the player's origin stays above the ground point it walks to, so
    // a full distance would never come near zero.
    static float flat(Vec3 v) { return glm::length(Vec2(v.x, v.z)); }
};
}  // namespace

TEST(PlayerEpicCitadel, TapOnTheGroundWalksThereAndStops) {
    for (const bool mouse : {false, true}) {
        SCOPED_TRACE(mouse ? "mouse" : "touch");
        Citadel c;
        const Vec2 at(700, 200);
        if (mouse) {
            Input::Driver::mouseMove(at);
            Input::Driver::mouseButton(0, true);
            c.rt.step();
            Input::Driver::mouseButton(0, false);
            c.rt.step();
        } else {
            c.tap(at);
        }
        ASSERT_TRUE(c.ctl.isMovingToTarget);
        EXPECT_NEAR(c.ctl.targetPoint.y, 0, 1e-3f);
        // The tap is 160 pixels below the middle of a 720-pixel screen, about 14.4 degrees under
        // the camera's axis. With the 20-degree tilt the ray falls at 34.4 degrees, and from 1.65
        // units up it meets the ground about 2.4 units ahead.
        EXPECT_GT(c.ctl.targetPoint.z, 2);
        // The direction runs from the player's origin, about 1.05 up, down to the ground point.
        // Its horizontal share here is about 0.92, so the expected speed is near 9.2, not 10.
        const Vec3 before = c.pos(), toTarget = c.ctl.targetPoint - before;
        c.rt.step();
        // 10 units per second towards the point; the capsule keeps only the horizontal part.
        EXPECT_NEAR(Citadel::flat(c.pos() - before) / kDt,
                    10 * Citadel::flat(toTarget) / glm::length(toTarget), 0.05f);
        ASSERT_TRUE(c.rt.runUntil([&] { return !c.ctl.isMovingToTarget; }, 5));
        EXPECT_LT(Citadel::flat(c.pos() - c.ctl.targetPoint), 0.1f);
        const Vec3 stopped = c.pos();
        // Ten more frames show that the stop lasts and the player does not creep on or swing back.
        c.frames(10);
        EXPECT_LT(glm::distance(c.pos(), stopped), 1e-3f);
    }
}

TEST(PlayerEpicCitadel, TapOffTheGroundOrADragIsNoWalk) {
    Citadel c;
    // 350 pixels above the middle is about 29 degrees up; less the tilt of 20, the ray still
    // climbs by 9 degrees and meets no ground.
    c.tap({640, 710});  // above the horizon
    EXPECT_FALSE(c.ctl.isMovingToTarget);
    Input::Driver::touchDown(0, {700, 200});
    c.rt.step();
    Input::Driver::touchMove(0, {700, 203});  // more than 2 pixels: a turn, not a tap
    c.rt.step();
    Input::Driver::touchUp(0, {700, 203});
    c.rt.step();
    EXPECT_FALSE(c.ctl.isMovingToTarget);
    EXPECT_LT(Citadel::flat(c.pos()), 1e-3f);
}

TEST(PlayerEpicCitadel, StickCancelsTheWalkAndSteersAtHalfAUnitPerPixel) {
    Citadel c;
    c.tap({700, 200});
    c.frames(5);
    ASSERT_TRUE(c.ctl.isMovingToTarget);
    const Vec2 stick(100, 60);  // inside the lower-left fifth of the screen
    Input::Driver::touchDown(1, stick);
    c.rt.step();
    EXPECT_FALSE(c.ctl.isMovingToTarget);
    Vec3 from = c.pos();
    c.frames(5);
    EXPECT_LT(Citadel::flat(c.pos() - from), 1e-3f);  // held still: no offset yet
    struct Case {
        Vec2 offset, velocity;  // x right, y forwards
    };
    // Offsets count from where the finger landed, not from the previous case. 30 pixels would give
    // 15 units per second but 5 is expected, so speed is capped; (-6, -8) is 10 pixels long and
    // reaches exactly 5 with its direction kept.
    for (const Case k : {Case{{30, 0}, {5, 0}}, Case{{0, 6}, {0, 3}}, Case{{-6, -8}, {-3, -4}}}) {
        Input::Driver::touchMove(1, stick + k.offset);
        // The new offset takes effect in this step, so the 30 measured frames all run at one
        // speed.
        c.rt.step();
        from = c.pos();
        c.frames(30);
        const Vec3 v = (c.pos() - from) / (30 * kDt);
        EXPECT_NEAR(v.x, k.velocity.x, 0.02f) << k.offset.x << ", " << k.offset.y;
        EXPECT_NEAR(v.z, k.velocity.y, 0.02f) << k.offset.x << ", " << k.offset.y;
    }
}

TEST(PlayerEpicCitadel, DragTurnsAgainstTheFingerUnlessInverse) {
    struct Case {
        bool inverse;
        Vec2 move;
        float yawSign, pitchSign;  // of the change: yaw + is to the right, pitch + is down
    };
    for (const Case k : {Case{false, {40, 0}, -1, 0}, Case{true, {40, 0}, 1, 0},
                         Case{false, {0, 40}, 0, 1}, Case{true, {0, 40}, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << k.inverse << " " << k.move.x << ", " << k.move.y);
        Citadel c;
        c.ctl.kInverse = k.inverse;
        Input::Driver::touchDown(0, {640, 400});
        c.rt.step();
        Input::Driver::touchMove(0, Vec2(640, 400) + k.move);
        c.rt.step();
        EXPECT_TRUE(c.ctl.isRotating);
        // Yaw is read from the player and pitch from the camera, the latter against its starting
        // tilt of 20. deltaAngle gives a signed difference, so a small left turn stored as 358
        // degrees counts as -2.
        const float yaw = deltaAngle(0, c.player.transform().eulerAngles().y);
        const float pitch = deltaAngle(20, c.camera.transform().localEulerAngles().x);
        // A 40-pixel drag turns about 2 degrees; the other axis moves by a hair at most.
        const auto sign = [](float v) { return std::abs(v) < 0.2f ? 0.0f : v > 0 ? 1.0f : -1.0f; };
        EXPECT_EQ(sign(yaw), k.yawSign) << yaw;
        EXPECT_EQ(sign(pitch), k.pitchSign) << pitch;
        EXPECT_EQ(c.ctl.rightFingerLastPoint, Vec2(640, 400) + k.move);
    }
}

TEST(PlayerSwipe, VerticalSwipesQuickStraightAndLongEnough) {
    struct Case {
        Vec2 move;
        int frames;  // from touch-down to lift
        SwipeDirection swipe;
        const char* log;
    };
    // 80 pixels sideways is 10 over, so the comfort zone is 70 and the row with 60 passes. The
    // shortest accepted length lies above 10 and at most 20 pixels. A null log means that no exact
    // line is checked.
    const Case cases[] = {
        {{80, 0},
         10,
         SwipeDirection::None,
         "Not a swipe. Swipe strayed 80px which is 10px outside the comfort zone."},
        {{0, 20}, 18, SwipeDirection::Up, "Found a swipe!  Direction: Up"},  // 0.3 s
        {{60, -30}, 18, SwipeDirection::Down, "Found a swipe!  Direction: Down"},
        {{0, 20}, 36, SwipeDirection::None, nullptr},  // 0.6 s: too slow
        {{0, 10}, 10, SwipeDirection::None, nullptr},  // too short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.move.x << ", " << c.move.y << " in " << c.frames << " frames");
        Runtime rt;
        auto& swipe = rt.world().createObject("Swipes").addComponent<SwipeDetector>();
        LogCapture log;
        const Vec2 start(400, 300);
        Input::Driver::touchDown(0, start);
        rt.step();
        // The landing step and these frames - 1 steps put the lift exactly c.frames frames after
        // touch-down. The finger jumps halfway through, so it is already at its end point when
        // lifted.
        for (int i = 1; i < c.frames; ++i) {
            if (i == c.frames / 2) Input::Driver::touchMove(0, start + c.move);
            rt.step();
        }
        Input::Driver::touchUp(0, start + c.move);
        rt.step();
        EXPECT_EQ(swipe.lastSwipe, c.swipe);
        if (c.log) {
            EXPECT_EQ(log.count(c.log), 1);
        }
        EXPECT_EQ(log.containsInfo("Found a swipe!"), c.swipe != SwipeDirection::None);
        // No step follows the lift, so the current time is still that of the frame that recognised
        // the swipe. A rejected one leaves the initial 0.
        EXPECT_EQ(swipe.lastSwipeTime,
                  c.swipe == SwipeDirection::None ? 0.0f : static_cast<float>(Time::time()));
    }
}

TEST(PlayerFingerLog, WritesTheFingerNumbersOfOneToThreeTouches) {
    // These numbers differ from the list positions, so writing an index instead of the finger
    // number would fail. With four touches no such line is expected.
    const int fingers[] = {4, 7, 9, 1};
    const char* expected[] = {" 4", " 4 7", " 4 7 9", nullptr};
    for (int n = 1; n <= 4; ++n) {
        Runtime rt;
        rt.world().createObject("Fingers").addComponent<TestFingerTouches>();
        for (int i = 0; i < n; ++i)
            Input::Driver::touchDown(fingers[i], Vec2(100.0f * static_cast<float>(i + 1), 100));
        LogCapture log;
        rt.step();
        int written = 0;
        // Only lines that begin with a space are counted, which keeps other log output from
        // upsetting the result.
        for (const LogLine& l : log.lines())
            if (!l.text.empty() && l.text[0] == ' ') {
                ++written;
                EXPECT_EQ(l.text, expected[n - 1]);
            }
        EXPECT_EQ(written, expected[n - 1] ? 1 : 0) << n;
    }
}

TEST(PlayerMoveObject, TapOnANearbyBlockPlaysItsClip) {
    struct Case {
        float distance;
        const char* tag;
        bool plays;
    };
    // The second and third rows each change one value of the first, so distance and tag are each
    // shown to block the clip alone.
    for (const Case c :
         {Case{2, "kloss", true}, Case{4, "kloss", false}, Case{2, "Untagged", false}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.tag);
        Runtime rt;
        GameObject& cam = rt.world().createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        cam.addComponent<MoveObjectTest>();
        GameObject& block = rt.world().createObject("Block");
        block.setTag(c.tag);
        block.transform().setPosition({0, 0, c.distance});
        block.addComponent<BoxCollider>();
        auto& anim = block.addComponent<Animation>();
        // A clip that started by itself would make the rows that expect no playback fail.
        anim.playAutomatically = false;
        std::string error;
        anim.addClip(
            AnimationClip::parse(R"({"name": "Skit", "length": 1, "tracks": []})", "Skit", error));
        ASSERT_TRUE(error.empty()) << error;
        rt.step();
        Input::Driver::touchDown(0, {640, 360});
        rt.step();
        EXPECT_EQ(anim.isPlaying("Skit"), c.plays);
    }
}
