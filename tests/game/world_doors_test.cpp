#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "TestAssets.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "game/health/PlayerHealth.h"
#include "game/player/FPSControllerNEW.h"
#include "game/world/CountKey.h"
#include "game/world/Counter.h"
#include "game/world/DoorOpenClosed.h"
#include "game/world/PickUpKey.h"

using namespace engine;
using namespace game;

namespace {

// The camera looks along +z from (0, 1, 0); the door stands 2 units ahead, in reach of a touch at
// the centre of the 1280 × 720 screen.
const char* kDoors = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, 0],
   "components": [{"type": "Camera", "nearClipPlane": 0.1}]},
  {"name": "Floor", "position": [20, -0.5, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 4]}]},
  {"name": "Body", "position": [20, 1.05, 0],
   "components": [{"type": "CharacterController"}, {"type": "FPSControllerNEW"}]},
  {"name": "HeadBob",
   "components": [{"type": "Animation", "clips": ["anims/HeadBobAnimation.json"], "playAutomatically": false}]},
  {"name": "Hud", "children": [
    {"name": "Keys", "components": [{"type": "Image"}, {"type": "CountKey", "zero": "textures/digit_0.png"}]},
    {"name": "Books", "components": [{"type": "Image"}, {"type": "Counter", "zero": "textures/digit_0.png"}]},
    {"name": "DoorLocked", "active": false}, {"name": "NeedMoreBooks", "active": false},
    {"name": "KeyUsed", "active": false}, {"name": "YouMadeIt", "active": false},
    {"name": "TouchArea"}, {"name": "Joystick"}, {"name": "OptionButton"}]},
  {"name": "Vorrelle"},
  {"name": "VorrelleEnd", "active": false},
  {"name": "Interaction", "position": [0, 1, -0.5], "components": [{"type": "OpenDoor",
    "Doorljud": "sounds/door.wav", "cellarDoorljud": "sounds/cellar.wav", "gardeDoorljud": "sounds/garde.wav",
    "DoorLockedljud": "sounds/locked.wav", "DoorUnLockedljud": "sounds/unlocked.wav",
    "prisonDoorUnLockedljud": "sounds/prison.wav", "steelDoorUnLockedljud": "sounds/steel.wav",
    "finDoorUnLockedljud": "sounds/fin.wav", "endLjud": "sounds/end.wav",
    "scriptHolderKeyCounter": "Hud/Keys", "scriptHolderBookCounter": "Hud/Books",
    "bookCounter": "Hud/Books", "keyCounter": "Hud/Keys", "doorLockedText": "Hud/DoorLocked",
    "youMadeItText": "Hud/YouMadeIt", "stopMovement": "Body", "touchArea": "Hud/TouchArea",
    "joystick": "Hud/Joystick", "optionButton": "Hud/OptionButton", "needMoreBooks": "Hud/NeedMoreBooks",
    "animationHolder": "HeadBob", "stopVorrelle": "Vorrelle", "keyUsedText": "Hud/KeyUsed",
    "player": "Body", "vorrelleEnd": "VorrelleEnd"}]},
  {"name": "Door", "tag": "door", "position": [0, 1, 2], "components": [
    {"type": "BoxCollider", "size": [1.2, 2, 0.2]},
    {"type": "Animation", "clips": ["anims/openDoor.json", "anims/openH.json", "anims/openV.json"],
     "playAutomatically": false}]}
]})";

const char* kSounds[] = {"door",   "cellar", "garde", "locked", "unlocked",
                         "prison", "steel",  "fin",   "end",    "head"};
const char* kMessages[] = {"DoorLocked", "NeedMoreBooks", "KeyUsed", "YouMadeIt"};
constexpr Vec2 kCentre{640, 360};

struct Doors : ::testing::Test {
    testsupport::TempAssets assets{"doors"};
    Runtime rt{options()};

    RuntimeOptions options() {
        RuntimeOptions o = assets.options();
        o.assetRoots.push_back(buildsettings::sourceAssetDir);
        o.assetRoots.push_back(buildsettings::generatedAssetDir);
        return o;
    }
    void SetUp() override {
        for (const char* s : kSounds) assets.wav(s, 0.2);
        assets.file("scenes/Doors.json", kDoors);
        load();
    }
    void load() {
        ASSERT_TRUE(rt.loadScene("Doors"));
        rt.step();
        Audio::current()->clearPlayLog();
    }
    GameObject& at(const char* path) { return *rt.world().findPath(path); }
    GameObject& door() { return at("Door"); }
    CountKey& keys() { return *at("Hud/Keys").getComponent<CountKey>(); }
    Counter& books() { return *at("Hud/Books").getComponent<Counter>(); }
    Animation& doorClips() { return *door().getComponent<Animation>(); }
    // A tap: down in one frame, up in the next.
    void tap(Vec2 p = kCentre) {
        Input::Driver::touchDown(0, p);
        rt.step();
        Input::Driver::touchUp(0, p);
        rt.step();
    }
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (auto& r : Audio::current()->playLog()) out.push_back(r.clip);
        return out;
    }
    static std::string sound(const char* name) { return std::string("sounds/") + name + ".wav"; }
};

}  // namespace

// The whole door tag table: one touch on a door of each tag, with and without keys and books.
TEST_F(Doors, EachTagDoesWhatItsRowSays) {
    struct Case {
        const char* tag;
        int keys, books;
        const char* clip;   // played on the door, or none
        const char* sound;  // the one sound heard, or none
        int keysAfter;
        const char* message;  // the message shown, or none
        bool ends;
    };
    const Case cases[] = {
        {"door", 1, 0, "openDoor", "door", 1, nullptr, false},
        {"cellardoor", 1, 0, "openDoor", "cellar", 1, nullptr, false},
        {"doorlocked", 1, 0, "openDoor", "unlocked", 0, "KeyUsed", false},
        {"doorlocked", 0, 0, nullptr, "locked", 0, "DoorLocked", false},
        {"prisondoorlocked", 2, 0, "openDoor", "prison", 1, "KeyUsed", false},
        {"prisondoorlocked", 0, 0, nullptr, "locked", 0, "DoorLocked", false},
        {"steeldoorlocked", 2, 0, "openDoor", "steel", 1, "KeyUsed", false},
        {"steeldoorlocked", 0, 0, nullptr, "locked", 0, "DoorLocked", false},
        {"findoorlocked", 1, 0, "openDoor", "fin", 0, "KeyUsed", false},
        {"findoorlocked", 0, 0, nullptr, "locked", 0, "DoorLocked", false},
        {"headdoor", 1, 7, nullptr, "locked", 1, "NeedMoreBooks", false},
        {"headdoor", 1, 8, nullptr, "end", 1, nullptr, true},
        {"gardeH", 1, 0, "openH", "garde", 1, nullptr, false},
        {"gardeV", 1, 0, "openV", "garde", 1, nullptr, false},
        {"Untagged", 1, 8, nullptr, nullptr, 1, nullptr, false},
        {"Gate", 1, 8, nullptr, nullptr, 1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " keys " + std::to_string(c.keys) + " books " +
                     std::to_string(c.books));
        load();
        door().setTag(c.tag);
        keys().keys = c.keys;
        books().counter = c.books;
        tap();

        for (const char* clip : {"openDoor", "openH", "openV"})
            EXPECT_EQ(doorClips().isPlaying(clip), c.clip && std::string(c.clip) == clip) << clip;
        const auto heard = played();
        if (c.sound) {
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0], sound(c.sound));
            EXPECT_EQ(Audio::current()->playLog()[0].position,
                      Vec3(0, 1, -0.5f));  // where OpenDoor is
        } else {
            EXPECT_TRUE(heard.empty());
        }
        EXPECT_EQ(keys().keys, c.keysAfter);
        for (const char* m : kMessages)
            EXPECT_EQ(at(("Hud/" + std::string(m)).c_str()).activeSelf(),
                      c.message && std::string(c.message) == m)
                << m;
        EXPECT_EQ(door().tag(), c.ends ? "Untagged" : c.tag);
        EXPECT_EQ(at("Body").getComponent<FPSControllerNEW>()->enabled(), !c.ends);
        for (const char* control : {"Hud/TouchArea", "Hud/Joystick", "Hud/OptionButton"})
            EXPECT_EQ(at(control).activeSelf(), !c.ends) << control;
    }
}

TEST_F(Doors, OnlyTouchesThatBeginInReachCount) {
    door().setTag("doorlocked");
    keys().keys = 3;
    // Beyond the 3.0 units of the ray.
    door().transform().setPosition({0, 1, 3.2f});
    Physics::current()->syncTransforms();
    tap();
    EXPECT_TRUE(played().empty());
    door().transform().setPosition({0, 1, 2});
    Physics::current()->syncTransforms();
    tap({40, 40});  // empty space
    EXPECT_TRUE(played().empty());

    // A held finger acts on the frame it lands only.
    Input::Driver::touchDown(0, kCentre);
    rt.runFor(0.5);
    Input::Driver::touchUp(0, kCentre);
    rt.step();
    EXPECT_EQ(keys().keys, 2);

    // Two fingers landing together are both handled; without its door component the door keeps
    // its tag and takes a key each time.
    Input::Driver::touchDown(0, kCentre);
    Input::Driver::touchDown(1, kCentre + Vec2(30, 0));
    rt.step();
    EXPECT_EQ(keys().keys, 0);
    EXPECT_EQ(played(),
              (std::vector<std::string>{sound("unlocked"), sound("unlocked"), sound("unlocked")}));

    // One key left for two touches: one opens, the other finds the door locked.
    Input::Driver::touchUp(0, kCentre);
    Input::Driver::touchUp(1, kCentre + Vec2(30, 0));
    rt.step();
    keys().keys = 1;
    Audio::current()->clearPlayLog();
    Input::Driver::touchDown(0, kCentre);
    Input::Driver::touchDown(1, kCentre + Vec2(30, 0));
    rt.step();
    EXPECT_EQ(played(), (std::vector<std::string>{sound("unlocked"), sound("locked")}));
    EXPECT_TRUE(at("Hud/KeyUsed").activeSelf());
    EXPECT_TRUE(at("Hud/DoorLocked").activeSelf());
}

TEST_F(Doors, MessagesGoThreeSecondsAfterTheTouchThatShowedThem) {
    door().setTag("doorlocked");
    tap();  // the message came up one frame before the tap ended
    rt.runFor(1.0 - rt.frameTime());
    tap();  // a second locked touch, 1 s later
    EXPECT_TRUE(at("Hud/DoorLocked").activeSelf());
    rt.runFor(1.9);
    EXPECT_TRUE(at("Hud/DoorLocked").activeSelf());
    rt.runFor(0.1);
    EXPECT_FALSE(at("Hud/DoorLocked").activeSelf());  // 3 s after the first touch
    rt.runFor(1.2);
    EXPECT_FALSE(at("Hud/DoorLocked").activeSelf());  // and the second one does not bring it back
    EXPECT_EQ(keys().keys, 0);

    keys().keys = 1;
    tap();
    EXPECT_TRUE(at("Hud/KeyUsed").activeSelf());
    rt.runFor(3.0);
    EXPECT_FALSE(at("Hud/KeyUsed").activeSelf());

    door().setTag("headdoor");
    books().counter = 7;
    tap();
    EXPECT_TRUE(at("Hud/NeedMoreBooks").activeSelf());
    rt.runFor(3.0);
    EXPECT_FALSE(at("Hud/NeedMoreBooks").activeSelf());
}

TEST_F(Doors, FinalDoorWithEightBooksHandsOverToTheEndOnce) {
    door().setTag("headdoor");
    books().counter = 8;
    Input::Driver::touchDown(0, kCentre);
    rt.step();
    const double touched = Time::time();
    Input::Driver::touchUp(0, kCentre);
    rt.runUntil([&] { return at("VorrelleEnd").activeSelf(); }, 5);
    EXPECT_NEAR(Time::time() - touched, 2.0, 0.02);
    EXPECT_FALSE(at("Vorrelle").activeSelf());
    EXPECT_FALSE(at("Body").activeSelf());
    EXPECT_FALSE(at("Hud/Keys").activeSelf());
    EXPECT_FALSE(at("Hud/Books").activeSelf());
    EXPECT_FALSE(at("Hud/YouMadeIt").activeSelf());
    rt.runUntil([&] { return at("Hud/YouMadeIt").activeSelf(); }, 5);
    EXPECT_NEAR(Time::time() - touched, 5.0, 0.02);

    // The door is untagged now: another touch does nothing.
    Audio::current()->clearPlayLog();
    tap();
    EXPECT_TRUE(played().empty());
}

// Whichever of death and the final door comes first holds: a dead player opens nothing and
// collects nothing; a player who has touched the final door with eight books is not drained.
TEST_F(Doors, TheEndOfTheLevelAndDeathExcludeEachOther) {
    for (bool dieFirst : {false, true}) {
        SCOPED_TRACE(dieFirst ? "death, then the door" : "the door, then her stare");
        load();
        door().setTag("headdoor");
        books().counter = 8;
        auto& hp = at("Body").addComponent<PlayerHealth>();
        hp.healthDecayRateBlood = 200;
        hp.differentHealtNumbers = 25;
        auto& pickUp = at("Body").addComponent<PickUpKey>();
        pickUp.scriptHolder = &at("Hud/Keys");
        rt.step();
        if (dieFirst) {
            hp.health = 0;
            rt.step();
            ASSERT_TRUE(hp.deadPlayer);
        }
        Audio::current()->clearPlayLog();
        tap();
        // Vorrelle in view: a second of her drain and a hand hit.
        for (int i = 0; i < 60; ++i) {
            hp.HealthDecreaseBlood();
            rt.step();
        }
        hp.HealthDecrease();
        rt.step();
        GameObject& key = rt.world().createObject("Key");
        key.setTag("key");
        pickUp.onTriggerEnter(key.addComponent<BoxCollider>());
        if (dieFirst) {
            EXPECT_EQ(keys().keys, 0);
            EXPECT_TRUE(played().empty());
            EXPECT_EQ(door().tag(), "headdoor");
            rt.runFor(3);
            EXPECT_FALSE(at("VorrelleEnd").activeSelf());
        } else {
            EXPECT_EQ(hp.health, 100);
            EXPECT_FALSE(hp.deadPlayer);
            rt.runFor(2);
            EXPECT_TRUE(at("VorrelleEnd").activeSelf());
        }
    }
}

// An opened door leaves the interaction: it is untagged once its component sees the clip.
TEST_F(Doors, OpenedDoorWithItsComponentStopsReacting) {
    door().addComponent<DoorOpenClosed>();
    door().setTag("steeldoorlocked");
    keys().keys = 2;
    tap();
    EXPECT_EQ(door().tag(), "Untagged");
    EXPECT_TRUE(door().getComponent<DoorOpenClosed>()->doorOpen);
    tap();
    EXPECT_EQ(keys().keys, 1);
    EXPECT_EQ(played(), std::vector<std::string>{sound("steel")});
}

namespace {

// A door that stays shut while its "openDoor" clip plays, so that only the collision switch
// lets the player through; its trigger reaches 1 unit to each side.
const char* kPassage = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
  {"name": "Player", "tag": "Player", "position": [0, 1.05, -3],
   "components": [{"type": "CharacterController", "radius": 0.35, "height": 2}]},
  {"name": "Crate", "position": [3, 1.05, -3],
   "components": [{"type": "BoxCollider", "size": [0.6, 0.6, 0.6]}, {"type": "Rigidbody", "isKinematic": true}]},
  {"name": "Door", "tag": "door", "position": [0, 1, 0], "components": [
    {"type": "BoxCollider", "size": [4, 2, 0.2]},
    {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 2]},
    {"type": "Animation", "clips": ["anims/stuckDoor.json"], "playAutomatically": false},
    {"type": "DoorOpenClosed"}]}
]})";

struct Passage : ::testing::Test {
    testsupport::TempAssets assets{"passage"};
    Runtime rt{assets.options()};
    GameObject* player = nullptr;
    GameObject* door = nullptr;
    void SetUp() override {
        assets.file("anims/stuckDoor.json", R"({"name": "openDoor", "length": 1.5, "tracks": []})");
        assets.file("scenes/Passage.json", kPassage);
        ASSERT_TRUE(rt.loadScene("Passage"));
        player = rt.world().findPath("Player");
        door = rt.world().findPath("Door");
    }
    // Walks the player along z for the given time at 3 units per second.
    void walk(float direction, double seconds) {
        auto* capsule = player->getComponent<CharacterController>();
        const double end = Time::time() + seconds;
        while (Time::time() < end) {
            capsule->move({0, -0.01f, direction * 3.0f * rt.frameTime()});
            rt.step();
        }
    }
    float z() const { return player->transform().position().z; }
};

}  // namespace

TEST_F(Passage, ClosedDoorBlocksAndASwingingDoorLetsThePlayerThrough) {
    walk(+1, 1.0);
    EXPECT_LT(z(), -0.4f);  // stopped by the shut door
    walk(-1, 0.5);          // out of its trigger again

    door->getComponent<Animation>()->play("openDoor");
    rt.step();
    auto& state = *door->getComponent<DoorOpenClosed>();
    EXPECT_TRUE(state.DoorMoving);
    EXPECT_EQ(door->tag(), "Untagged");
    walk(+1, 0.9);  // the trigger contact begins while the door moves
    EXPECT_GT(z(), 0.5f);

    // The door stops moving while the player stands in its trigger: still passable, as no
    // contact has begun since.
    rt.runFor(1.5);
    EXPECT_FALSE(state.DoorMoving);
    walk(-1, 0.8);
    EXPECT_LT(z(), -1.35f);
    // A contact that begins now makes the door solid again at once.
    walk(+1, 1.0);
    EXPECT_LT(z(), -0.4f);
}

TEST_F(Passage, OnlyThePlayerPassesAMovingDoor) {
    GameObject* crate = rt.world().findPath("Crate");
    door->getComponent<Animation>()->play("openDoor");
    rt.step();
    crate->transform().setPosition({1.5f, 1.05f, -0.9f});  // into the trigger while the door moves
    rt.runFor(0.1);
    auto* physics = Physics::current();
    auto* doorShape = door->getComponent<Collider>();
    EXPECT_FALSE(physics->isIgnoringCollision(*doorShape, *crate->getComponent<Collider>()));
    walk(+1, 1.2);
    EXPECT_TRUE(physics->isIgnoringCollision(*doorShape, *player->getComponent<Collider>()));
    EXPECT_GT(z(), 0.0f);
}
