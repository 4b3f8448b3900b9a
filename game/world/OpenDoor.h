#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"

namespace game {

// Turns each newly begun touch into an interaction ray from the main camera and acts on the
// tag of the door it hits (the door tag table). Every sound plays once where this object stands.
class OpenDoor : public engine::Component {
  public:
    engine::AudioClipRef Doorljud;
    engine::AudioClipRef cellarDoorljud;
    engine::AudioClipRef gardeDoorljud;
    engine::AudioClipRef DoorLockedljud;
    engine::AudioClipRef DoorUnLockedljud;
    engine::AudioClipRef prisonDoorUnLockedljud;
    engine::AudioClipRef steelDoorUnLockedljud;
    engine::AudioClipRef finDoorUnLockedljud;
    engine::Ref<engine::GameObject> scriptHolderKeyCounter;
    engine::Ref<engine::GameObject> scriptHolderBookCounter;
    engine::Ref<engine::GameObject> bookCounter;
    engine::Ref<engine::GameObject> keyCounter;
    engine::Ref<engine::GameObject> doorLockedText;
    engine::Ref<engine::GameObject> youMadeItText;
    engine::Ref<engine::GameObject> stopMovement;
    engine::Ref<engine::GameObject> touchArea;
    engine::Ref<engine::GameObject> joystick;
    engine::Ref<engine::GameObject> optionButton;
    engine::Ref<engine::GameObject> needMoreBooks;
    engine::Ref<engine::GameObject> fadeBlack;  // not read
    engine::AudioClipRef endLjud;
    engine::Ref<engine::GameObject> animationHolder;
    engine::Ref<engine::GameObject> stopVorrelle;
    engine::Ref<engine::GameObject> keyUsedText;
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::GameObject> vorrelleEnd;

    static constexpr float kReach = 3.0f;           // length of the interaction ray
    static constexpr int kBooksNeeded = 8;          // the final door opens at exactly this many
    static constexpr double kMessageSeconds = 3.0;  // how long a door message stays up
    static constexpr double kEndDelay = 2.0;        // final door touched → end set piece
    static constexpr double kSuccessDelay = 3.0;    // end set piece → success message

    void update() override;

    engine::Sequence lockedText();
    engine::Sequence moreBooks();
    engine::Sequence end();
    engine::Sequence usedOneKey();

    static void describe(engine::Fields<OpenDoor>& f);

  private:
    // Applies the first row of the door tag table that matches the hit object.
    void interact(engine::GameObject& door);
    void takeControlsAway();
};

}  // namespace game
