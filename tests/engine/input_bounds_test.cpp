// Whatever a window or an input script reports, what components read lies on the screen: a
// look drag to x = 3e38 once reached the look components as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/input/Input.h"

using namespace engine;

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct InputBounds : ::testing::Test {
    void SetUp() override {
        Input::Driver::reset();
        Screen::setSize(800, 600);
    }
    void TearDown() override {
        Input::Driver::reset();
        Screen::setSize(1280, 720);
    }
};
}  // namespace

TEST_F(InputBounds, TouchAndMousePositionsAreClampedToTheScreen) {
    struct Case {
        Vec2 fed, seen;
    } cases[] = {
        {{120.5f, 300}, {120.5f, 300}},  // on the screen: as it was
        {{800, 600}, {800, 600}},        // the far corner itself
        {{3e38f, 300}, {800, 300}},
        {{-3e38f, -3e38f}, {0, 0}},
        {{kInf, -kInf}, {800, 0}},
        {{kNaN, 1e9f}, {0, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fed.x << ", " << c.fed.y);
        Input::Driver::reset();
        Input::Driver::touchDown(3, c.fed);
        Input::Driver::mouseMove(c.fed);
        Input::Driver::beginFrame();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::getTouch(0).position, c.seen);
        EXPECT_EQ(Input::mousePosition(), c.seen);

        // Moved there from the middle and lifted there: the same place, and a finite movement.
        Input::Driver::reset();
        Input::Driver::touchDown(0, Vec2(400, 300));
        Input::Driver::beginFrame();
        Input::Driver::touchMove(0, c.fed);
        Input::Driver::beginFrame();
        EXPECT_EQ(Input::getTouch(0).position, c.seen);
        EXPECT_EQ(Input::getTouch(0).deltaPosition, c.seen - Vec2(400, 300));
        Input::Driver::touchUp(0, c.fed);
        Input::Driver::beginFrame();
        EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
        EXPECT_EQ(Input::getTouch(0).position, c.seen);
    }
}

TEST_F(InputBounds, MouseMovementAndAxesStayFiniteAndBounded) {
    Input::Driver::mouseMotion(Vec2(12, -7));
    Input::Driver::beginFrame();
    EXPECT_EQ(Input::mouseDelta(), Vec2(12, -7));
    // At most the screen's larger side in one report, either way; not a number is no movement.
    Input::Driver::mouseMotion(Vec2(3e38f, kNaN));
    Input::Driver::beginFrame();
    EXPECT_EQ(Input::mouseDelta(), Vec2(800, 0));
    Input::Driver::mouseMotion(Vec2(-kInf, 5));
    Input::Driver::beginFrame();
    EXPECT_EQ(Input::mouseDelta(), Vec2(-800, 5));

    Input::Driver::setControllerAxis("LookX", kNaN);
    Input::Driver::setControllerAxis("LookY", 40);
    Input::Driver::setControllerAxis("Horizontal", -0.25f);
    EXPECT_EQ(Input::controllerAxis("LookX"), 0.0f);
    EXPECT_EQ(Input::controllerAxis("LookY"), 1.0f);
    EXPECT_EQ(Input::controllerAxis("Horizontal"), -0.25f);
}
