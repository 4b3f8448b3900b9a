/*
 * Holds the tuning values and the per-finger state of the touch controls, and teaches the field
 * system to read and write rectangles. The FieldTraits specialisation stands before the class
 * because describe() lists joystickRect, and a specialisation must be declared before its first
 * use. The fingers' ids, points and flags carry the input handlers' results to the walking and
 * turning steps of the same update.
 */
#pragma once
#include "engine/Engine.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"

namespace engine {
// Rectangles in scene files: [x, y, width, height] in pixels.
template <>
struct FieldTraits<Rect> {
    static const char* name() { return "rectangle"; }
    static void read(const nlohmann::json& j, Rect& v, LoadContext&) {
        float f[4];
        detail::readFloats<4>(j, f, "[x, y, width, height]");
        v = Rect(f[0], f[1], f[2], f[3]);
    }
    // The text uses round brackets, unlike the square-bracketed list that read() names.
    static std::string write(const Rect& v) {
        return "(" + detail::floatText(v.x) + ", " + detail::floatText(v.y) + ", " +
               detail::floatText(v.width) + ", " + detail::floatText(v.height) + ")";
    }
};
}  // namespace engine

namespace game {

// A complete touch scheme of its own: a virtual stick in the lower-left corner, tap-to-walk to a
// point of the ground (layer 8), and drag-to-turn with any other finger.
class EpicCitadelControl : public engine::Component {
  public:
    // Despite the k prefix this and the next three are ordinary fields listed in describe(), not
    // constants. When false, a finger on the stick area is offered the look role instead.
    bool kJoystikEnabled = true;
    // Multiplies the stick offset in pixels: at the full 10 pixels, 0.5 gives a speed of 5.
    float kJoystickSpeed = 0.5f;
    bool kInverse = false;
    // Length of the whole velocity towards the target, so a height difference takes a share of it
    // from the horizontal speed.
    float kMovementSpeed = 10;
    // -1 while no finger holds the stick.
    int leftFingerId = -1;
    int rightFingerId = -1;
    // The stick's centre is where the finger landed, not the middle of joystickRect.
    engine::Vec2 leftFingerStartPoint{0};
    engine::Vec2 leftFingerCurrentPoint{0};
    engine::Vec2 rightFingerStartPoint{0};
    engine::Vec2 rightFingerCurrentPoint{0};
    // The point up to which the drag has already been turned into rotation.
    engine::Vec2 rightFingerLastPoint{0};
    // Tells a drag from a tap when the look finger lifts; cleared when the next one lands.
    bool isRotating = false;
    // Ends on arrival or as soon as the stick is used.
    bool isMovingToTarget = false;
    engine::Vec3 targetPoint{0};
    // awake() overwrites this from the screen size.
    engine::Rect joystickRect;

    static constexpr float kStickRectMargin = 0.02f;  // of the screen size
    static constexpr float kStickRectSize = 0.2f;     // of the screen size
    static constexpr float kMaxStickOffset = 10;      // pixels
    static constexpr float kTapSlop = 2;              // pixels a tap may move
    static constexpr float kArrival = 0.1f;           // horizontal distance that ends a walk
    // A mask has one bit per layer, so 1u << 8, which is 256, selects layer 8 alone.
    static constexpr unsigned kGroundMask = 1u << 8;
    // The mouse is read just when there are no touches, and then goes through the same handlers
    // under this id.
    static constexpr int kMouseFinger = 0;

    void awake() override;
    void start() override;
    void update() override;

    static void describe(engine::Fields<EpicCitadelControl>& f) {
        f.field("kJoystikEnabled", &EpicCitadelControl::kJoystikEnabled)
            .field("kJoystickSpeed", &EpicCitadelControl::kJoystickSpeed)
            .field("kInverse", &EpicCitadelControl::kInverse)
            .field("kMovementSpeed", &EpicCitadelControl::kMovementSpeed)
            .field("leftFingerId", &EpicCitadelControl::leftFingerId)
            .field("rightFingerId", &EpicCitadelControl::rightFingerId)
            .field("leftFingerStartPoint", &EpicCitadelControl::leftFingerStartPoint)
            .field("leftFingerCurrentPoint", &EpicCitadelControl::leftFingerCurrentPoint)
            .field("rightFingerStartPoint", &EpicCitadelControl::rightFingerStartPoint)
            .field("rightFingerCurrentPoint", &EpicCitadelControl::rightFingerCurrentPoint)
            .field("rightFingerLastPoint", &EpicCitadelControl::rightFingerLastPoint)
            .field("isRotating", &EpicCitadelControl::isRotating)
            .field("isMovingToTarget", &EpicCitadelControl::isMovingToTarget)
            .field("targetPoint", &EpicCitadelControl::targetPoint)
            .field("joystickRect", &EpicCitadelControl::joystickRect);
    }

  private:
    void touchBegan(int finger, engine::Vec2 p);
    void touchMoved(int finger, engine::Vec2 p);
    // Frees the finger's role; a look finger that never became a drag also sets the walk target.
    void touchEnded(int finger);
    void setTarget(engine::Vec2 screen);
    void walkFromStick();
    void walkToTarget();
    void turn();

    // Set in awake(); the walking and turning methods use it without a null test.
    engine::Transform* thisTransform_ = nullptr;
    engine::Ref<engine::Camera> camera_;
    engine::Ref<engine::CharacterController> character_;
};

}  // namespace game
