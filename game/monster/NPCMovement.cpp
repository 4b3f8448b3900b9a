/*
 * Steers a monster that either hunts the player by a look-away rule or, with isDrusk off, moves by
 * distance alone. Each frame update turns her to the target, a decision method picks myState, and
 * the state becomes desiredVelocity, which fixedUpdate hands to the body while she is grounded.
 * Two teleports run beside this: a sequence on a fixed schedule, and a timer armed by Teleportaway
 * that ends in TeleportEnemy. start must run first, because the decisions compare squared ranges
 * that it computes. The sighting flags carry a sighting over to the frame in which the player
 * looks away.
 */
#include "game/monster/NPCMovement.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "game/state/GameNames.h"

namespace game {
using engine::Quat;
using engine::Time;
using engine::Vec3;

namespace {
// Distinct bits give distinct keys in warnOnce, so one missing reference does not silence the
// warning about another.
enum Warn : unsigned {
    kNoTarget = 1u << 0,
    kNoBody = 1u << 1,
    kNoRepeat = 1u << 2,
    kNoSeePoint = 1u << 3,
    kNoEyes = 1u << 4,
    kNoRight = 1u << 5,
    kNoLeft = 1u << 6,
    kNoHightPoint = 1u << 7,
    kNoHealth = 1u << 8,
};

// An unset clip or an absent audio system means silence, not an error, so callers need no checks
// of their own.
void playAt(const engine::AudioClipRef& clip, const Vec3& where) {
    if (!clip) return;
    if (auto* audio = engine::Audio::current()) audio->playClipAtPoint(clip, where);
}
}  // namespace

void NPCMovement::warnOnce(unsigned bit, const std::string& what) {
    warned_.warning(std::to_string(bit), "NPCMovement on \"", gameObject().name(), "\": ", what);
}

// Returns true when the reference is missing, so a caller can warn and choose a fallback in one
// expression.
bool NPCMovement::warnMissing(const engine::Ref<engine::Transform>& ref, unsigned bit,
                              const char* field) {
    if (ref) return false;
    warnOnce(bit, std::string(field) + " is not set");
    return true;
}

void NPCMovement::start() {
    // Replaces whatever value the field held. With maximumRange 25 the step is (25 - 4) / 7 = 3,
    // which ReduceDistance takes off minimumRange at each call.
    reduceDistanceAmount = (maximumRange - kRangeFloor) / kRangeStepsToFour;
    myTransform = &transform();
    myRigidbody = getComponent<engine::Rigidbody>();
    // Her rotation is set through the transform; without the freeze, collisions could tip or spin
    // the body against it.
    if (myRigidbody)
        myRigidbody->freezeRotation = true;
    else
        warnOnce(kNoBody, "no Rigidbody on the object; she cannot move");
    freeRoamTimer = 0;
    // Outside Drusk mode nothing here looks for the player, so target must have been set already
    // or update leaves her standing.
    if (isDrusk) {
        // A zero or negative interval would teleport her on every frame: the repeating
        // teleport stays off instead, and the scene is told once.
        const float interval = teleportRepeating * kTeleportIntervalFactor;
        // A teleportRepeating of 10 gives 13 seconds between teleports, while the first one comes
        // after kFirstTeleportDelay whatever the interval. The time is stored before the sequence
        // starts because its first wait is computed from it.
        if (interval > 0) {
            repeating_ = true;
            repeatInterval_ = interval;
            nextTeleportAt_ = Time::time() + kFirstTeleportDelay;
            repeatSequence_ = startSequence(repeatingTeleport());
        } else {
            warnOnce(kNoRepeat, "teleportRepeating is " + engine::Log::concat(teleportRepeating) +
                                    " (must be above 0); the repeating teleport is off");
        }
        // A player object found in the scene takes precedence over a target that was already set.
        if (auto* player = engine::find(objects::Player)) {
            target = &player->transform();
            playerHealthScript = player->getComponent<PlayerHealth>();
        } else {
            engine::Log::info("no object named player was found");
        }
        if (!target) {
            engine::Log::warning("No Target Object in the Inspector");
            auto* player = engine::find(objects::Player);
            target = player ? &player->transform() : nullptr;
        }
        if (!playerHealthScript && target)
            playerHealthScript = target->gameObject().getComponent<PlayerHealth>();
    }
    // The decisions read the squares, which spares a square root per frame. Code that changes a
    // range after this point must update its square as well, as ReduceDistance does.
    minimumRangeSqr = minimumRange * minimumRange;
    middleRangeSqr = middleRange * middleRange;
    maximumRangeSqr = maximumRange * maximumRange;
}

// Before start has set up the repeating teleport, repeating_ is false and this does nothing.
void NPCMovement::onEnable() {
    // Deactivation ends sequences; the repeating teleport lasts as long as the component, so it
    // picks up its schedule again, skipping the ticks that fell while she was away.
    if (!repeating_ || isSequenceRunning(repeatSequence_)) return;
    const double now = Time::time();
    // Moves to the first tick strictly after now. With the next tick at 20, an interval of 13 and
    // now at 50, floor(30 / 13) + 1 = 3 intervals are added, giving 59; the ticks at 20, 33 and 46
    // are dropped.
    if (nextTeleportAt_ <= now)
        nextTeleportAt_ +=
            (std::floor((now - nextTeleportAt_) / repeatInterval_) + 1) * repeatInterval_;
    repeatSequence_ = startSequence(repeatingTeleport());
}

engine::Sequence NPCMovement::repeatingTeleport() {
    for (;;) {
        // Waits to a fixed schedule, so frame rounding does not add up over many ticks.
        co_await engine::wait(nextTeleportAt_ - Time::time());
        // Counts from the planned time, not the actual one: a tick due at 33 that runs at 33.02
        // still puts the next at 46 with an interval of 13.
        nextTeleportAt_ += repeatInterval_;
        TeleportEnemy();
    }
}

void NPCMovement::update() {
    // Without a target the near-teleport timer stands still too, since the rest of the frame's
    // work is skipped.
    if (!target) {
        warnOnce(kNoTarget, "no target; she stands still");
        return;
    }
    // Comes before the state is acted on, because Moving casts its rays and steers from the
    // rotation left here.
    turnTowardsTarget();
    if (isDrusk)
        DruskDecisions();
    else
        MakeSomeDecisions();

    const Vec3 position = transform().position();
    const Vec3 targetPosition = target->position();
    switch (myState) {
        case NPC::Idle: {
            // Looks at a point at her own height, so she stays level when the player is above or
            // below. Keeping the vertical speed lets her go on falling while she stands still.
            transform().lookAt(Vec3(targetPosition.x, position.y, targetPosition.z));
            const float vy = myRigidbody ? myRigidbody->velocity().y : 0.0f;
            desiredVelocity = Vec3(0, vy, 0);
            break;
        }
        case NPC::FreeRoam:
            freeRoamTimer += Time::deltaTime();
            // With the defaults a heading lasts 5 seconds at first, then between 3.5 and 6.5.
            if (freeRoamTimer > freeRoamTimerMaxAdjusted) {
                freeRoamTimer = 0;
                freeRoamTimerMaxAdjusted =
                    freeRoamTimerMax +
                    engine::Random::range(-freeRoamTimerMaxRange, freeRoamTimerMaxRange);
                // Dropping y leaves a direction shorter than 1 as a rule. That does not slow her,
                // as Moving takes its speed from moveSpeed; it only gives obstacles more weight in
                // the steering.
                const Vec3 v = engine::Random::onUnitSphere();
                calcDir = Vec3(v.x, 0, v.z);
            }
            Moving(calcDir);
            break;
        case NPC::Chasing:
            Moving(engine::normalizedOrZero(targetPosition - position));
            break;
        case NPC::RunningAway:
            Moving(engine::normalizedOrZero(position - targetPosition));
            break;
    }
    tickNearTeleportTimer();
}

void NPCMovement::turnTowardsTarget() {
    const Quat goal = engine::lookRotation(target->position() - transform().position());
    const Quat current = transform().rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle, so the goal is taken directly once it is within
    // about 0.16 degrees.
    if (std::abs(glm::dot(current, goal)) > kSameRotationDot)
        transform().setRotation(goal);
    else
        transform().setRotation(
            engine::rotateTowards(current, goal, rotateSpeed * Time::deltaTime()));
    // Removes pitch and roll, which the goal contains when the player stands higher or lower, so
    // that she stays upright.
    transform().setEulerAngles(Vec3(0, transform().eulerAngles().y, 0));
}

void NPCMovement::tickNearTeleportTimer() {
    // Time counted so far is kept while one of these conditions holds the timer up.
    if (youAreDead || !playerHaveBook || !startTeleportTimer) return;
    teleportTimer += Time::deltaTime();
    const int r = engine::Random::range(1, 3);
    number = static_cast<float>(r);
    if (teleportTimer > kNearTeleportSeconds) {
        // TeleportEnemy multiplies the player's forward by this: -1 places her behind the player,
        // 1 in front. The repeating teleport draws no side of its own and uses the value as it
        // stands.
        VorrelleTeleportPos = r == 1 ? -1.0f : 1.0f;
        // Disarmed before the teleport, which may give up for lack of terrain; the attempt is then
        // not repeated next frame but waits for Teleportaway to arm the timer again.
        startTeleportTimer = false;
        teleportTimer = 0;
        TeleportEnemy();
    }
}

void NPCMovement::fixedUpdate() {
    if (isGrounded && myRigidbody) myRigidbody->setVelocity(desiredVelocity);
}

void NPCMovement::MakeSomeDecisions() {
    if (!target) return;
    // Squared distance against squared ranges: with middle 10 and maximum 20, a distance of 15
    // gives 225, between 100 and 400, and falls through to the later tests, while 25 (625) takes
    // the first branch.
    const float d2 = engine::sqrMagnitude(transform().position() - target->position());
    if (d2 > maximumRangeSqr || d2 < middleRangeSqr)
        myState = isNpcChasing ? NPC::Chasing : NPC::FreeRoam;
    else if (d2 >= minimumRangeSqr)
        myState = isNpcChasing ? NPC::Chasing : NPC::RunningAway;
    else
        myState = isNpcChasing ? NPC::Idle : NPC::RunningAway;
}

void NPCMovement::TeleportEnemy() {
    if (youAreDead || !target) return;
    CheckIfVisible();
    // minimumRange is the distance from the player, so each ReduceDistance also brings these
    // teleports closer.
    const Vec3 origin = target->position() + minimumRange * VorrelleTeleportPos * target->forward();
    const auto hit = engine::raycast(origin, Vec3(0, -1, 0));
    // The first thing below the point must be terrain. Over a gap or another object she stays
    // where she is.
    if (!hit || !hit->gameObject->compareTag(tags::Terrain)) return;
    // This height holds only when targetHightPoint is missing; otherwise the second placement
    // keeps x and z and takes that point's height.
    transform().setPosition(hit->point + Vec3(0, teleportPositionY, 0));
    const float y = warnMissing(targetHightPoint, kNoHightPoint, "targetHightPoint")
                        ? transform().position().y
                        : targetHightPoint->position().y;
    transform().setPosition(Vec3(hit->point.x, y, hit->point.z));
    startTeleportTimer = false;
}

// The target must be set, since its name is compared. Empty means that the cast met nothing at
// all, not even the player, and callers treat it differently from Blocked.
NPCMovement::Line NPCMovement::lineTo(const Vec3& from, const Vec3& to) const {
    const auto hit = engine::linecast(from, to);
    if (!hit) return Line::Empty;
    // Any object with the player's name counts as the player.
    return hit->gameObject->name() == target->gameObject().name() ? Line::Player : Line::Blocked;
}

void NPCMovement::recover() {
    if (playerHealthScript)
        playerHealthScript->HealthIncreaseBlood();
    else
        warnOnce(kNoHealth, "the player has no PlayerHealth");
}

void NPCMovement::DruskDecisions() {
    if (!target) return;
    const Vec3 position = transform().position();
    // Measured once, before a possible teleport, so the state chosen below still follows from the
    // distance she had when the frame began.
    const float d2 = engine::sqrMagnitude(position - target->position());
    CheckIfVisible();

    if (!isVisible) {
        // A sighting flag means she was seen with the flashlight on, so looking away now sends her
        // off. The near flag counts within the middle range, the far flag within the maximum. Both
        // are cleared below, so one sighting does not send her away again on later frames.
        if (d2 < middleRangeSqr && hasPlayedSeenSound) Teleportaway();
        if (d2 < maximumRangeSqr && hasPlayedSeenSoundFar) Teleportaway();
        myState = d2 < minimumRangeSqr ? NPC::Idle : NPC::Chasing;
        recover();
        hasPlayedSeenSound = false;
        hasPlayedSeenSoundFar = false;
        return;
    }

    // Line casts end at the player's see point; without one, at the player's position.
    const Vec3 seePoint = warnMissing(targetSeePoint, kNoSeePoint, "targetSeePoint")
                              ? target->position()
                              : targetSeePoint->position();
    auto side = [&](const engine::Ref<engine::Transform>& point, unsigned bit, const char* field) {
        return warnMissing(point, bit, field) ? position : point->position();
    };

    // When the line does not reach the player, the state of the previous frame stands.
    if (d2 > maximumRangeSqr) {
        if (lineTo(position, target->position()) == Line::Player) myState = NPC::Idle;
        recover();
    }

    if (d2 <= middleRangeSqr) {
        // Fetched again so that the health belongs to the present target; it may be null, which
        // seenNear allows for.
        playerHealthScript = target->gameObject().getComponent<PlayerHealth>();
        const Line right = lineTo(side(vorrelleRight, kNoRight, "vorrelleRight"), seePoint);
        // An empty right line leaves state and health untouched. The left side is tried only when
        // something blocks the right, so a player half hidden by an obstacle still counts as seen.
        if (right == Line::Empty) return;
        if (right == Line::Player) {
            seenNear(d2);
            return;
        }
        const Line left = lineTo(side(vorrelleLeft, kNoLeft, "vorrelleLeft"), seePoint);
        if (left == Line::Player) {
            seenNear(d2);
            return;
        }
        myState = NPC::Chasing;
        recover();
        if (left == Line::Blocked) vorrelleSeePlayer = false;
        return;
    }

    if (middleRangeSqr < d2 && d2 < maximumRangeSqr) {
        // The left cast is made only when the right one met nothing at all.
        Line line = lineTo(side(vorrelleRight, kNoRight, "vorrelleRight"), seePoint);
        if (line == Line::Empty)
            line = lineTo(side(vorrelleLeft, kNoLeft, "vorrelleLeft"), seePoint);
        if (line == Line::Empty) return;
        if (line == Line::Player) {
            seenFar();
        } else {
            myState = NPC::Chasing;
            recover();
            vorrelleSeePlayer = false;
        }
    }
}

// Runs on each frame of a near sighting. The drain rate is set before HealthDecreaseBlood is
// called, so the near rate is in place by then.
void NPCMovement::seenNear(float d2) {
    PlayerHealth* health = playerHealthScript.get();
    auto face = [health] {
        if (health) health->faceGhost();
    };
    myState = NPC::Idle;
    if (d2 < middleRangeSqr) face();
    if (health) health->healthDecayRateBlood = killTimeShortDist;
    // With the flashlight off she still stops and the player is still turned to her, but there is
    // no drain and no sound. The sighting flag is not set either, so such a look alone does not
    // make her teleport when it ends.
    if (!playerFlashlightOff) {
        if (health) {
            health->HealthDecreaseBlood();
            health->vorrelleInActive = false;
        }
        // The flag limits the sound to once per sighting; DruskDecisions clears it when the player
        // looks away.
        if (!hasPlayedSeenSound) {
            playAt(enemySightedSound, target->position());
            face();
            hasPlayedSeenSound = true;
        }
    }
    face();
    vorrelleSeePlayer = true;
}

// Differs from seenNear in its drain rate, sound and flag. The flags are separate so that a player
// first seen from afar still hears the near sound on coming closer.
void NPCMovement::seenFar() {
    PlayerHealth* health = playerHealthScript.get();
    auto face = [health] {
        if (health) health->faceGhost();
    };
    myState = NPC::Idle;
    face();
    if (health) health->healthDecayRateBlood = killTimeLongDist;
    if (!playerFlashlightOff) {
        if (health) {
            health->HealthDecreaseBlood();
            health->vorrelleInActive = false;
        }
        if (!hasPlayedSeenSoundFar) {
            playAt(enemySightedSoundFar, target->position());
            hasPlayedSeenSoundFar = true;
        }
    }
    face();
    vorrelleSeePlayer = true;
}

void NPCMovement::CheckIfVisible() {
    // Cleared first, so the early returns mean not visible: in Drusk mode a missing see point or
    // eyes makes her act as if the player never looked at her.
    isVisible = false;
    vorrelleSeePlayer = false;
    if (!target) return;
    if (warnMissing(targetSeePoint, kNoSeePoint, "targetSeePoint") ||
        warnMissing(vorrelleEyes, kNoEyes, "vorrelleEyes"))
        return;
    const Vec3 f = target->forward();
    const Vec3 v = engine::normalizedOrZero(vorrelleEyes->position() - targetSeePoint->position());
    // The dot product of two unit vectors is the cosine of the angle between them, so the default
    // 0.8 accepts her within about 37 degrees of the player's view direction. Walls are ignored
    // here; the line casts in DruskDecisions deal with them.
    if (glm::dot(f, v) > offScreenDot) isVisible = true;
}

// Makes her more dangerous by one step: with minimumRange 10 and a step of 3, the range becomes 7
// and its square 49, and the default speed goes from 6 to 6.2.
void NPCMovement::ReduceDistance() {
    minimumRange -= reduceDistanceAmount;
    minimumRangeSqr = minimumRange * minimumRange;
    moveSpeed += increaseSpeedAmount;
}

void NPCMovement::Moving(Vec3 lookDirection) {
    Vec3 d = lookDirection;
    const Vec3 r = transform().right();
    const Vec3 f = transform().forward();
    const Vec3 position = transform().position();
    // Two feelers run forward from either side of her. The right one is cast only if the left met
    // nothing; a hit on terrain counts as a hit but does not bend the path.
    if (const auto left = engine::raycast(position - r * kSideRayOffset, f, rayDistance)) {
        if (!left->gameObject->compareTag(tags::Terrain)) d += left->normal * kAvoidNormalFactor;
    } else if (const auto right = engine::raycast(position + r * kSideRayOffset, f, rayDistance)) {
        if (!right->gameObject->compareTag(tags::Terrain)) d += right->normal * kAvoidNormalFactor;
    }
    const Vec3 velocity = myRigidbody ? myRigidbody->velocity() : Vec3(0);
    // Slow or stuck: a strong swerve to the right.
    if (engine::sqrMagnitude(velocity) < kStuckSqrSpeed) d += r * kSwerve;
    transform().setRotation(engine::slerp(transform().rotation(), engine::lookRotation(d),
                                          turnSpeed * Time::deltaTime()));
    // She walks where she faces, not straight along the wanted direction, so a change of course
    // becomes a curve. The vertical speed is carried over to leave falling to physics.
    desiredVelocity = transform().forward() * moveSpeed;
    desiredVelocity.y = velocity.y;
}

void NPCMovement::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject->compareTag(tags::Terrain)) isGrounded = true;
}

// Repeats the enter case because leaving one piece of terrain clears the flag even while she still
// touches another; the next stay event sets it again.
void NPCMovement::onCollisionStay(const engine::Collision& collision) {
    if (collision.gameObject->compareTag(tags::Terrain)) isGrounded = true;
}

void NPCMovement::onCollisionExit(const engine::Collision& collision) {
    if (collision.gameObject->compareTag(tags::Terrain)) isGrounded = false;
}

// Picks a point within the set bounds at a fixed height, without looking for ground. It also arms
// the timer that brings her back near the player after kNearTeleportSeconds of counted time.
void NPCMovement::Teleportaway() {
    if (youAreDead) return;
    const float x = engine::Random::range(teleportPositionXmin, teleportPositionXmax);
    const float z = engine::Random::range(teleportPositionZmin, teleportPositionZmax);
    transform().setPosition(Vec3(x, teleportPositionY, z));
    startTeleportTimer = true;
}

// Some listed fields are results, not settings: start overwrites the squared ranges,
// reduceDistanceAmount and freeRoamTimer, so values given to them beforehand are lost. The
// schedule of the repeating teleport is left out, as start derives it from teleportRepeating.
void NPCMovement::describe(engine::Fields<NPCMovement>& f) {
    using N = NPCMovement;
    f.field("myTransform", &N::myTransform)
        .field("myRigidbody", &N::myRigidbody)
        .field("target", &N::target)
        .field("targetSeePoint", &N::targetSeePoint)
        .field("targetHightPoint", &N::targetHightPoint)
        .field("vorrelleEyes", &N::vorrelleEyes)
        .field("playerHealthScript", &N::playerHealthScript)
        .field("moveSpeed", &N::moveSpeed)
        .field("turnSpeed", &N::turnSpeed)
        .field("rotateSpeed", &N::rotateSpeed)
        .field("desiredVelocity", &N::desiredVelocity)
        .field("isGrounded", &N::isGrounded)
        .field("rayDistance", &N::rayDistance)
        .field("teleportPositionXmax", &N::teleportPositionXmax)
        .field("teleportPositionXmin", &N::teleportPositionXmin)
        .field("teleportPositionY", &N::teleportPositionY)
        .field("teleportPositionZmax", &N::teleportPositionZmax)
        .field("teleportPositionZmin", &N::teleportPositionZmin)
        .field("myState", &N::myState)
        .field("minimumRange", &N::minimumRange)
        .field("middleRange", &N::middleRange)
        .field("maximumRange", &N::maximumRange)
        .field("minimumRangeSqr", &N::minimumRangeSqr)
        .field("middleRangeSqr", &N::middleRangeSqr)
        .field("maximumRangeSqr", &N::maximumRangeSqr)
        .field("isNpcChasing", &N::isNpcChasing)
        .field("freeRoamTimer", &N::freeRoamTimer)
        .field("freeRoamTimerMax", &N::freeRoamTimerMax)
        .field("freeRoamTimerMaxRange", &N::freeRoamTimerMaxRange)
        .field("freeRoamTimerMaxAdjusted", &N::freeRoamTimerMaxAdjusted)
        .field("calcDir", &N::calcDir)
        .field("isDrusk", &N::isDrusk)
        .field("isVisible", &N::isVisible)
        .field("vorrelleSeePlayer", &N::vorrelleSeePlayer)
        .field("offScreenDot", &N::offScreenDot)
        .field("enemySightedSound", &N::enemySightedSound)
        .field("enemySightedSoundFar", &N::enemySightedSoundFar)
        .field("hasPlayedSeenSound", &N::hasPlayedSeenSound)
        .field("hasPlayedSeenSoundFar", &N::hasPlayedSeenSoundFar)
        .field("reduceDistanceAmount", &N::reduceDistanceAmount)
        .field("increaseSpeedAmount", &N::increaseSpeedAmount)
        .field("teleportRepeating", &N::teleportRepeating)
        .field("killTimeShortDist", &N::killTimeShortDist)
        .field("killTimeLongDist", &N::killTimeLongDist)
        .field("vorrelleRight", &N::vorrelleRight)
        .field("vorrelleLeft", &N::vorrelleLeft)
        .field("playerRight", &N::playerRight)
        .field("playerLeft", &N::playerLeft)
        .field("playerFlashlightOff", &N::playerFlashlightOff)
        .field("vorrelleSameY", &N::vorrelleSameY)
        .field("playerHaveBook", &N::playerHaveBook)
        .field("startTeleportTimer", &N::startTeleportTimer)
        .field("teleportTimer", &N::teleportTimer)
        .field("youAreDead", &N::youAreDead)
        .field("VorrelleTeleportPos", &N::VorrelleTeleportPos)
        .field("number", &N::number)
        .op("MakeSomeDecisions", &N::MakeSomeDecisions)
        .op("TeleportEnemy", &N::TeleportEnemy)
        .op("DruskDecisions", &N::DruskDecisions)
        .op("CheckIfVisible", &N::CheckIfVisible)
        .op("ReduceDistance", &N::ReduceDistance)
        .op("Teleportaway", &N::Teleportaway);
}

ENGINE_COMPONENT(NPCMovement)

}  // namespace game
