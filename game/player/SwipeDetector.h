/*
 * Declares the swipe recogniser with its limits, the state of the touch being followed and the
 * last result, all of them exposed as fields.
 */
#pragma once
#include "engine/Engine.h"

namespace game {

enum class SwipeDirection { None = 0, Up = 1, Down = 2 };

// Recognises quick vertical swipes of the first finger.
class SwipeDetector : public engine::Component {
  public:
    // Largest sideways distance from the start, in pixels, that still counts as a swipe.
    float comfortZone = 70;
    // Vertical pixels that must be exceeded between press and release.
    float minSwipeDist = 14;
    // Seconds from press to release; the swipe must take less.
    float maxSwipeTime = 0.5f;
    float startTime = 0;
    engine::Vec2 startPos{0};
    bool couldBeSwipe = false;
    SwipeDirection lastSwipe = SwipeDirection::None;
    // Time of the release that completed the swipe; reset to 0 when a touch begins.
    float lastSwipeTime = 0;

    void update() override;

    static void describe(engine::Fields<SwipeDetector>& f) {
        f.field("comfortZone", &SwipeDetector::comfortZone)
            .field("minSwipeDist", &SwipeDetector::minSwipeDist)
            .field("maxSwipeTime", &SwipeDetector::maxSwipeTime)
            .field("startTime", &SwipeDetector::startTime)
            .field("startPos", &SwipeDetector::startPos)
            .field("couldBeSwipe", &SwipeDetector::couldBeSwipe)
            .field("lastSwipe", &SwipeDetector::lastSwipe)
            .field("lastSwipeTime", &SwipeDetector::lastSwipeTime);
    }
};

}  // namespace game
