#pragma once
#include <cstdint>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "game/health/PlayerHealth.h"

namespace engine {
class Rigidbody;
}

namespace game {

enum class NPC : std::int32_t { Idle = 0, FreeRoam = 1, Chasing = 2, RunningAway = 3 };

// Vorrelle. In Drusk mode she follows the look-away rule: while the player looks at her within
// range over a clear line she stands still and drains the player's health; while the player
// looks away she walks at the player, and looking away after a sighting sends her to a random
// point of her teleport area. She also reappears near the player on two timers. The physics
// step applies the velocity the frame chose, so she still falls when she is off the ground.
class NPCMovement : public engine::Component {
  public:
    engine::Ref<engine::Transform> myTransform;
    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> targetSeePoint;
    engine::Ref<engine::Transform> targetHightPoint;
    engine::Ref<engine::Transform> vorrelleEyes;
    engine::Ref<PlayerHealth> playerHealthScript;
    float moveSpeed = 6;
    float turnSpeed = 2;
    float rotateSpeed = 2;
    engine::Vec3 desiredVelocity{0};
    bool isGrounded = false;
    float rayDistance = 20;
    float teleportPositionXmax = 0;
    float teleportPositionXmin = 0;
    float teleportPositionY = 0;
    float teleportPositionZmax = 0;
    float teleportPositionZmin = 0;
    NPC myState = NPC::Idle;
    float minimumRange = 0;
    float middleRange = 0;
    float maximumRange = 0;
    float minimumRangeSqr = 0;
    float middleRangeSqr = 0;
    float maximumRangeSqr = 0;
    bool isNpcChasing = true;
    float freeRoamTimer = 0;
    float freeRoamTimerMax = 5;
    float freeRoamTimerMaxRange = 1.5f;
    float freeRoamTimerMaxAdjusted = 5;
    engine::Vec3 calcDir{0, 0, 1};
    bool isDrusk = true;
    bool isVisible = false;
    bool vorrelleSeePlayer = false;
    float offScreenDot = 0.8f;
    engine::AudioClipRef enemySightedSound;
    engine::AudioClipRef enemySightedSoundFar;
    bool hasPlayedSeenSound = false;
    bool hasPlayedSeenSoundFar = false;
    float reduceDistanceAmount = 0;
    float increaseSpeedAmount = 0.2f;
    float teleportRepeating = 0;
    float killTimeShortDist = 0;
    float killTimeLongDist = 0;
    engine::Ref<engine::Transform> vorrelleRight;
    engine::Ref<engine::Transform> vorrelleLeft;
    engine::Ref<engine::Transform> playerRight;  // not read
    engine::Ref<engine::Transform> playerLeft;   // not read
    bool playerFlashlightOff = false;
    bool vorrelleSameY = false;  // not read
    bool playerHaveBook = false;
    bool startTeleportTimer = false;
    float teleportTimer = 0;
    bool youAreDead = false;
    float VorrelleTeleportPos = 0;
    float number = 0;

    static constexpr double kFirstTeleportDelay = 20;
    static constexpr float kTeleportIntervalFactor = 1.3f;
    static constexpr float kNearTeleportSeconds = 15;
    static constexpr float kSideRayOffset = 0.2f;
    static constexpr float kAvoidNormalFactor = 0.3f;
    static constexpr float kStuckSqrSpeed = 1.75f;
    static constexpr float kSwerve = 20;
    static constexpr float kSameRotationDot = 0.999999f;
    static constexpr float kRangeStepsToFour = 7;
    static constexpr float kRangeFloor = 4;

    void start() override;
    void onEnable() override;
    void update() override;
    void fixedUpdate() override;
    virtual void MakeSomeDecisions();
    virtual void TeleportEnemy();
    virtual void DruskDecisions();
    virtual void CheckIfVisible();
    virtual void ReduceDistance();
    virtual void Moving(engine::Vec3 lookDirection);
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;
    virtual void Teleportaway();

    // Seconds between repeating teleports; 0 while the repeating teleport is off.
    float repeatingTeleportInterval() const { return repeatInterval_; }

    static void describe(engine::Fields<NPCMovement>& f);

  private:
    // Result of one line of sight cast.
    enum class Line { Empty, Player, Blocked };
    Line lineTo(const engine::Vec3& from, const engine::Vec3& to) const;
    void seenNear(float d2);
    void seenFar();
    void recover();
    void turnTowardsTarget();
    void tickNearTeleportTimer();
    engine::Sequence repeatingTeleport();
    bool warnMissing(const engine::Ref<engine::Transform>& ref, unsigned bit, const char* field);
    void warnOnce(unsigned bit, const std::string& what);

    engine::WarnOnce warned_;
    bool repeating_ = false;     // the repeating teleport was begun
    float repeatInterval_ = 0;   // seconds; 0 = off
    double nextTeleportAt_ = 0;  // game time of the next repeating teleport
    engine::SequenceId repeatSequence_ = 0;
};

}  // namespace game
