/*
 * Turns touches, or the left mouse button while there are none, into walking and looking. Each
 * update first passes the input to touchBegan, touchMoved and touchEnded, which record finger ids,
 * points and flags and, on a tap, a walk target. Then the recorded state is acted on: the
 * character walks by stick or towards the target, and the body and camera turn. One finger can own
 * the stick and another the look role, and the id -1 marks a role as free.
 */
#include "game/player/EpicCitadelControl.h"

#include "engine/physics/Physics.h"

namespace game {
using engine::Input;
using engine::Quat;
using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

namespace {
// The shortest rotation taking direction a to direction b.
Quat fromToRotation(const Vec3& a, const Vec3& b) {
    const Vec3 axis = glm::cross(a, b);
    const float angle = engine::angleBetween(a, b);
    // The cross product vanishes for parallel and for opposite directions alike, so it gives no
    // usable axis. The angle tells the two apart: near 0 means no turn, near 180 a half turn.
    if (glm::length(axis) < 1e-7f) {
        if (angle < 90) return engine::kIdentityQuat;
        // Opposite directions: half a turn about any axis across them.
        Vec3 across = glm::cross(a, Vec3(1, 0, 0));
        // When a itself lies along x, the first product is zero too. For a = (1, 0, 0) the y axis
        // then gives (0, 0, 1).
        if (glm::length(across) < 1e-7f) across = glm::cross(a, Vec3(0, 1, 0));
        return engine::angleAxis(180, across);
    }
    return engine::angleAxis(angle, axis);
}
}  // namespace

void EpicCitadelControl::awake() {
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    // Worked out once from the screen size at this moment. On a 1000 by 500 screen the rectangle
    // starts at (20, 10) and measures 200 by 100.
    joystickRect = engine::Rect(kStickRectMargin * w, kStickRectMargin * h, kStickRectSize * w,
                                kStickRectSize * h);
    thisTransform_ = &transform();
    character_ = getComponent<engine::CharacterController>();
}

// The camera is looked up once every object of the scene has been created.
void EpicCitadelControl::start() {
    camera_ = engine::Camera::main();
    // Both missing parts are only warned about, since the methods below test them again. Without a
    // camera the stick still walks, but taps set no target and drags turn nothing.
    if (!camera_)
        engine::Log::warning("EpicCitadelControl on ", gameObject().path(), ": no main camera");
    if (!character_)
        engine::Log::warning("EpicCitadelControl on ", gameObject().path(),
                             " has no CharacterController");
}

void EpicCitadelControl::update() {
    if (Input::touchCount() > 0) {
        for (const engine::Touch& t : Input::touches()) {
            switch (t.phase) {
                case TouchPhase::Began:
                    touchBegan(t.fingerId, t.position);
                    break;
                case TouchPhase::Moved:
                    touchMoved(t.fingerId, t.position);
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    touchEnded(t.fingerId);
                    break;
                case TouchPhase::Stationary:
                    break;
            }
        }
    } else {
        // Without touch input the left mouse button is finger 0.
        if (Input::getMouseButtonDown(0))
            touchBegan(kMouseFinger, Input::mousePosition());
        else if (Input::getMouseButtonUp(0))
            touchEnded(kMouseFinger);
        else if (leftFingerId == kMouseFinger || rightFingerId == kMouseFinger)
            touchMoved(kMouseFinger, Input::mousePosition());
    }

    // The stick wins over a tapped target, and walkFromStick also cancels that target, so the walk
    // does not resume when the stick is let go.
    if (leftFingerId != -1)
        walkFromStick();
    else if (isMovingToTarget)
        walkToTarget();
    // Looking does not depend on walking, so both can happen in one frame.
    if (rightFingerId != -1 && isRotating) turn();
}

void EpicCitadelControl::touchBegan(int finger, Vec2 p) {
    // A finger that lands on the stick area while the stick is taken falls through to the look
    // role. When both roles are taken, a further finger is ignored, and its later events match
    // neither id.
    if (leftFingerId == -1 && kJoystikEnabled && joystickRect.contains(p)) {
        leftFingerId = finger;
        leftFingerStartPoint = leftFingerCurrentPoint = p;
    } else if (rightFingerId == -1) {
        rightFingerId = finger;
        rightFingerStartPoint = rightFingerCurrentPoint = rightFingerLastPoint = p;
        isRotating = false;
    }
}

void EpicCitadelControl::touchMoved(int finger, Vec2 p) {
    if (finger == leftFingerId) {
        leftFingerCurrentPoint = p;
    } else if (finger == rightFingerId) {
        rightFingerCurrentPoint = p;
        // Once set, the flag stays set until the next look finger lands, so dragging out and back
        // is still no tap. An offset of (1, 1) is about 1.4 pixels and remains a tap; (2, 1) is
        // about 2.2 and becomes a drag.
        if (glm::distance(p, rightFingerStartPoint) > kTapSlop) isRotating = true;
    }
}

void EpicCitadelControl::touchEnded(int finger) {
    if (finger == leftFingerId) {
        leftFingerId = -1;
    } else if (finger == rightFingerId) {
        rightFingerId = -1;
        if (!isRotating) setTarget(rightFingerStartPoint);  // a tap
    }
}

void EpicCitadelControl::setTarget(Vec2 screen) {
    if (!camera_) return;
    const engine::Ray ray = camera_->screenPointToRay(screen);
    // A ray that misses the ground layer leaves an earlier target and its walk as they were.
    if (auto hit =
            engine::raycast(ray.origin, ray.direction, engine::Physics::kInfinity, kGroundMask)) {
        targetPoint = hit->point;
        isMovingToTarget = true;
    }
}

void EpicCitadelControl::walkFromStick() {
    isMovingToTarget = false;
    Vec2 a = leftFingerCurrentPoint - leftFingerStartPoint;
    // Limits the length but keeps the direction: (30, 40) is 50 long and becomes (6, 8). Shorter
    // offsets pass unchanged, so speed grows with deflection up to the limit, and a zero offset is
    // never normalised.
    if (glm::length(a) > kMaxStickOffset) a = glm::normalize(a) * kMaxStickOffset;
    if (character_)
        character_->simpleMove(kJoystickSpeed *
                               thisTransform_->transformDirection(Vec3(a.x, 0, a.y)));
}

void EpicCitadelControl::walkToTarget() {
    const Vec3 pos = thisTransform_->position();
    const Vec3 d = engine::normalizedOrZero(targetPoint - pos);
    // Height is left out because the transform may sit above the hit point, and the full distance
    // might then never fall below kArrival. It is measured before this frame's move, so arrival is
    // noticed one update later.
    const float left = glm::length(Vec2(targetPoint.x - pos.x, targetPoint.z - pos.z));
    if (character_) character_->simpleMove(kMovementSpeed * d);
    if (left < kArrival) isMovingToTarget = false;
}

void EpicCitadelControl::turn() {
    if (camera_) {
        const Vec3 from = camera_->screenPointToRay(rightFingerLastPoint).direction;
        const Vec3 to = camera_->screenPointToRay(rightFingerCurrentPoint).direction;
        // With -1 the body turns against the drag, so the scene seems to follow the finger;
        // kInverse turns it with the drag.
        const float sign = kInverse ? 1.0f : -1.0f;
        const float yaw = engine::eulerFromQuat(fromToRotation(from, to)).y;
        thisTransform_->rotate(Vec3(0, 1, 0), sign * yaw, engine::Space::Self);

        engine::Transform& cam = camera_->transform();
        // Pitch is read in the camera's own axes, so that it means up and down whichever way the
        // body faces. Yaw above goes to the body, pitch to the camera alone.
        const Vec3 fromLocal = cam.inverseTransformDirection(from),
                   toLocal = cam.inverseTransformDirection(to);
        const float pitch = engine::eulerFromQuat(fromToRotation(fromLocal, toLocal)).x;
        cam.setLocalRotation(cam.localRotation() * engine::angleAxis(sign * pitch, Vec3(1, 0, 0)));
    }
    // Each turn covers just the movement since the last one. As the point is not advanced before
    // the drag is recognised, the first turn also includes the pixels spent inside kTapSlop.
    rightFingerLastPoint = rightFingerCurrentPoint;
}

ENGINE_COMPONENT(EpicCitadelControl)

}  // namespace game
