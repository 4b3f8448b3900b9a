/*
 * Maps a touch to a door action in three steps: update casts a ray for each new touch, interact
 * looks up the hit object's tag in a table, and a switch on the row's kind plays the sound and
 * clip or answers with a message. Anything that must happen later runs as a sequence that waits
 * and then shows or hides objects. Key and book counts live in components on other objects and are
 * fetched at every touch. The outcome held by PlayerControls is the shared gate: winning here sets
 * it, and update then ignores further touches.
 */
#include "game/world/OpenDoor.h"

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/audio/PlaySounds.h"
#include "game/player/FPSControllerNEW.h"
#include "game/state/GameNames.h"
#include "game/state/PlayerControls.h"
#include "game/world/CountKey.h"
#include "game/world/Counter.h"
#include "game/world/WorldSwitches.h"

namespace game {
namespace {

// Plain and SoundFirst differ just in whether the clip or the sound starts first. Locked needs a
// key in hand, and Final compares the book count and ends the level.
enum class DoorKind { Plain, SoundFirst, Locked, Final };

// The sound is a pointer to a member, so this one constant table can name fields whose values
// differ per component; interact reads them with this->*row->sound.
struct DoorRow {
    const char* tag;
    DoorKind kind;
    engine::AudioClipRef OpenDoor::*sound;  // opening (or unlocking) sound
    // Null for the Final row, whose branch must therefore not hand it to playClip: that takes a
    // std::string, which cannot be built from a null pointer.
    const char* clip;                       // clip played on the door
};

// The door tag table, tested in this order; the first row whose tag matches applies.
const DoorRow kDoorTable[] = {
    {tags::door, DoorKind::Plain, &OpenDoor::Doorljud, "openDoor"},
    {tags::cellardoor, DoorKind::SoundFirst, &OpenDoor::cellarDoorljud, "openDoor"},
    {tags::doorlocked, DoorKind::Locked, &OpenDoor::DoorUnLockedljud, "openDoor"},
    {tags::prisondoorlocked, DoorKind::Locked, &OpenDoor::prisonDoorUnLockedljud, "openDoor"},
    {tags::steeldoorlocked, DoorKind::Locked, &OpenDoor::steelDoorUnLockedljud, "openDoor"},
    {tags::findoorlocked, DoorKind::Locked, &OpenDoor::finDoorUnLockedljud, "openDoor"},
    {tags::headdoor, DoorKind::Final, &OpenDoor::endLjud, nullptr},
    {tags::gardeH, DoorKind::SoundFirst, &OpenDoor::gardeDoorljud, "openH"},
    {tags::gardeV, DoorKind::SoundFirst, &OpenDoor::gardeDoorljud, "openV"},
};

constexpr const char* kWho = "OpenDoor";

}  // namespace

void OpenDoor::update() {
    // Once the player has died or the level is won, touches act on nothing.
    if (PlayerControls::outcome() != PlayerControls::Outcome::None) return;
    // The count is read again after each touch: handling one may change what is on screen.
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch& touch = engine::Input::getTouch(i);
        // Acting on the first phase alone keeps a held or dragged finger from repeating the action
        // every frame.
        if (touch.phase != engine::TouchPhase::Began) continue;
        engine::Camera* camera = engine::Camera::main();
        if (!camera) continue;
        const engine::Ray ray = camera->screenPointToRay(touch.position);
        // The ray ends at kReach, so a door 3.5 units from the ray's origin gives no hit and the
        // touch does nothing.
        auto hit = engine::raycast(ray.origin, ray.direction, kReach);
        if (!hit || !hit->gameObject) continue;
        interact(*hit->gameObject);
    }
}

// Picks one row by tag and runs the branch for its kind. Each branch that shows a message also
// starts the sequence that hides it again.
void OpenDoor::interact(engine::GameObject& door) {
    const DoorRow* row = nullptr;
    for (const DoorRow& r : kDoorTable)
        if (door.compareTag(r.tag)) {
            row = &r;
            break;
        }
    // Walls, props and other objects without a door tag end here silently.
    if (!row) return;

    switch (row->kind) {
        case DoorKind::Plain:
            playClip(door, row->clip, kWho);
            playCueAt(*this, this->*row->sound);
            break;
        case DoorKind::SoundFirst:
            playCueAt(*this, this->*row->sound);
            playClip(door, row->clip, kWho);
            break;
        case DoorKind::Locked: {
            // An unset holder and a holder without the component both give null, which is treated
            // like having no key, with a warning in the log.
            auto* keys =
                scriptHolderKeyCounter ? scriptHolderKeyCounter->getComponent<CountKey>() : nullptr;
            if (!keys) engine::Log::warning(kWho, ": scriptHolderKeyCounter has no CountKey");
            if (keys && keys->keys > 0) {
                keys->countDownKey();
                playCueAt(*this, this->*row->sound);
                playClip(door, row->clip, kWho);
                setShown(keyUsedText, true);
                startSequence(usedOneKey());
            } else {
                setShown(doorLockedText, true);
                playCueAt(*this, DoorLockedljud);
                startSequence(lockedText());
            }
            break;
        }
        case DoorKind::Final: {
            auto* books = scriptHolderBookCounter ? scriptHolderBookCounter->getComponent<Counter>()
                                                  : nullptr;
            if (!books) engine::Log::warning(kWho, ": scriptHolderBookCounter has no Counter");
            // The count must equal kBooksNeeded: 7 and 9 both lead to the "more books" answer.
            // finish stands last in the condition so that it is called just when the count is
            // right; if it returns false, the ending does not start either.
            if (books && books->counter == kBooksNeeded &&
                PlayerControls::finish(PlayerControls::Outcome::Won, *this)) {
                playCueAt(*this, this->*row->sound);
                // Without its tag the door matches no row, so it cannot start the ending a second
                // time.
                door.setTag(tags::Untagged);
                takeControlsAway();
                setShown(joystick, false);
                setShown(optionButton, false);
                // The controls are already gone at this point, while the set piece itself waits
                // for the delay inside end.
                startSequence(end());
            } else {
                playCueAt(*this, DoorLockedljud);
                setShown(needMoreBooks, true);
                startSequence(moreBooks());
            }
            break;
        }
    }
}

// Runs twice in a win, at the touch and again from end, so each step here has to tolerate being
// repeated.
void OpenDoor::takeControlsAway() {
    stopClip(animationHolder, clips::HeadBobAnimation, kWho);
    if (auto* controller = stopMovement ? stopMovement->getComponent<FPSControllerNEW>() : nullptr)
        controller->setEnabled(false);
    else
        engine::Log::warning(kWho, ": stopMovement has no FPSControllerNEW");
    setShown(touchArea, false);
}

engine::Sequence OpenDoor::lockedText() {
    co_await engine::wait(kMessageSeconds);
    setShown(doorLockedText, false);
}

engine::Sequence OpenDoor::moreBooks() {
    co_await engine::wait(kMessageSeconds);
    setShown(needMoreBooks, false);
}

// Counted from the touch, the scene swap comes at 2 s and the success message at 2 + 3 = 5 s.
engine::Sequence OpenDoor::end() {
    co_await engine::wait(kEndDelay);
    setShown(stopVorrelle, false);
    setShown(player, false);
    // Activating the set piece also starts the VorrelleEndScript it carries, which runs its own
    // timeline beside this one.
    setShown(vorrelleEnd, true);
    takeControlsAway();
    setShown(bookCounter, false);
    setShown(keyCounter, false);
    co_await engine::wait(kSuccessDelay);
    setShown(youMadeItText, true);
}

engine::Sequence OpenDoor::usedOneKey() {
    co_await engine::wait(kMessageSeconds);
    setShown(keyUsedText, false);
}

// The names are plain strings, separate from the members: renaming a member leaves its string as
// it was, and a new field needs its own entry.
void OpenDoor::describe(engine::Fields<OpenDoor>& f) {
    using O = OpenDoor;
    f.field("Doorljud", &O::Doorljud)
        .field("cellarDoorljud", &O::cellarDoorljud)
        .field("gardeDoorljud", &O::gardeDoorljud)
        .field("DoorLockedljud", &O::DoorLockedljud)
        .field("DoorUnLockedljud", &O::DoorUnLockedljud)
        .field("prisonDoorUnLockedljud", &O::prisonDoorUnLockedljud)
        .field("steelDoorUnLockedljud", &O::steelDoorUnLockedljud)
        .field("finDoorUnLockedljud", &O::finDoorUnLockedljud)
        .field("scriptHolderKeyCounter", &O::scriptHolderKeyCounter)
        .field("scriptHolderBookCounter", &O::scriptHolderBookCounter)
        .field("bookCounter", &O::bookCounter)
        .field("keyCounter", &O::keyCounter)
        .field("doorLockedText", &O::doorLockedText)
        .field("youMadeItText", &O::youMadeItText)
        .field("stopMovement", &O::stopMovement)
        .field("touchArea", &O::touchArea)
        .field("joystick", &O::joystick)
        .field("optionButton", &O::optionButton)
        .field("needMoreBooks", &O::needMoreBooks)
        .field("fadeBlack", &O::fadeBlack)
        .field("endLjud", &O::endLjud)
        .field("animationHolder", &O::animationHolder)
        .field("stopVorrelle", &O::stopVorrelle)
        .field("keyUsedText", &O::keyUsedText)
        .field("player", &O::player)
        .field("vorrelleEnd", &O::vorrelleEnd)
        .op("lockedText", &O::lockedText)
        .op("moreBooks", &O::moreBooks)
        .op("end", &O::end)
        .op("usedOneKey", &O::usedOneKey);
}

ENGINE_COMPONENT(OpenDoor)

}  // namespace game
