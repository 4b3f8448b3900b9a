/*
 * Places the player on keys, books and gate zones and checks the counters, HUD digits, sounds and
 * messages that follow. Items are created during the test by walkInto(), which returns a reference
 * that turns false once the item has been removed. The two counters work in opposite directions:
 * the key digit is redrawn from the count, while the book count advances only when the digit does.
 */
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "TestAssets.h"
#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/world/CountKey.h"
#include "game/world/Counter.h"

using namespace engine;
using namespace game;

namespace {

// Serves both as the path to load and as the name expected from shown(), because a loaded sprite
// carries its path as its name.
std::string digit(int n) {
    return "textures/digit_" + std::to_string(n) + ".png";
}

// The player walks (is placed) into keys, books and other objects; the two digits sit on the HUD.
const char* kItems = R"({"objects": [
  {"name": "Player", "tag": "Player", "position": [0, 1, 0],
   "components": [{"type": "CharacterController", "radius": 0.4, "height": 2},
                  {"type": "PickUpKey", "scriptHolder": "Hud/Keys", "pickup": "sounds/key.wav"},
                  {"type": "PickUpObject", "scriptHolder": "Hud/Books", "pickup": "sounds/book.wav"},
                  {"type": "GateIsClosedText", "gateIsLockedText": "Hud/GateLocked"}]},
  {"name": "Hud", "children": [
    {"name": "Keys", "components": [{"type": "Image"}, {"type": "CountKey",
      "zero": "textures/digit_0.png", "one": "textures/digit_1.png", "two": "textures/digit_2.png",
      "tree": "textures/digit_3.png", "four": "textures/digit_4.png", "five": "textures/digit_5.png",
      "six": "textures/digit_6.png"}]},
    {"name": "Books", "components": [{"type": "Image"}, {"type": "Counter",
      "zero": "textures/digit_0.png", "one": "textures/digit_1.png", "two": "textures/digit_2.png",
      "tree": "textures/digit_3.png", "four": "textures/digit_4.png", "five": "textures/digit_5.png",
      "six": "textures/digit_6.png", "seven": "textures/digit_7.png", "eight": "textures/digit_8.png",
      "wellDoneText": "Hud/WellDone"}]},
    {"name": "WellDone", "active": false},
    {"name": "GateLocked", "active": false}]},
  {"name": "GateA", "tag": "Gate", "position": [10, 1, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]}]},
  {"name": "GateB", "tag": "Gate", "position": [11, 1, 0],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 2, 3]}]},
  {"name": "Gate", "position": [0, 1, 30], "components": [{"type": "DestroyGate"}]}
]})";

struct Items : ::testing::Test {
    testsupport::TempAssets assets{"items"};
    // Calls options() during construction, which reads assets, so assets must stay declared above.
    Runtime rt{options()};
    // Number of items created so far in this test; it gives each item a spot of its own.
    int placed = 0;

    // SetUp writes only sounds and the scene, so the two extra roots are there to supply the digit
    // textures.
    RuntimeOptions options() {
        RuntimeOptions o = assets.options();
        o.assetRoots.push_back(buildsettings::sourceAssetDir);
        o.assetRoots.push_back(buildsettings::generatedAssetDir);
        return o;
    }
    void SetUp() override {
        assets.wav("key", 0.2);
        assets.wav("book", 0.2);
        assets.file("scenes/Items.json", kItems);
        ASSERT_TRUE(rt.loadScene("Items"));
        rt.step();
    }
    GameObject& at(const char* path) { return *rt.world().findPath(path); }
    CountKey& keys() { return *at("Hud/Keys").getComponent<CountKey>(); }
    Counter& books() { return *at("Hud/Books").getComponent<Counter>(); }
    // Needs an Image with a sprite already set; SetUp runs one frame before a test asks.
    std::string shown(const char* hud) { return at(hud).getComponent<Image>()->sprite->name(); }

    // An item lying somewhere new, then the player standing on it for a few frames.
    Ref<GameObject> walkInto(const char* tag) {
        // Items stand 4 units apart along x: the first at -20, the second at -16, the ninth at 12.
        // The player therefore never stands on two at once.
        const Vec3 spot{-20.0f + 4.0f * placed++, 1, 0};
        GameObject& item = rt.world().createObject(tag);
        item.setTag(tag);
        item.transform().setPosition(spot);
        item.addComponent<BoxCollider>().isTrigger = true;
        // Runs a frame with the item in place before the player arrives, so that the player enters
        // its trigger.
        rt.step();
        at("Player").transform().setPosition(spot);
        // Taken before the frames run, because a pickup destroys the object and would leave the
        // plain reference dangling.
        Ref<GameObject> ref = &item;
        rt.runFor(0.1);
        return ref;
    }
    void moveTo(Vec3 p) {
        at("Player").transform().setPosition(p);
        rt.runFor(0.1);
    }
    // Counts over the whole play log, so callers compare running totals rather than the plays
    // since their last check.
    int plays(const std::string& clip) const {
        int n = 0;
        for (auto& r : Audio::current()->playLog()) n += r.clip == clip;
        return n;
    }
};

}  // namespace

TEST_F(Items, KeysAreCollectedAndTheDigitFollowsUpToSix) {
    EXPECT_EQ(shown("Hud/Keys"), digit(0));
    Ref<GameObject> key = walkInto("key");
    EXPECT_FALSE(key);  // removed
    EXPECT_EQ(keys().keys, 1);
    EXPECT_EQ(plays("sounds/key.wav"), 1);
    EXPECT_EQ(Audio::current()->playLog().back().position, at("Player").transform().position());
    EXPECT_EQ(shown("Hud/Keys"), digit(1));

    // The digit follows the count each frame, whoever changes it.
    const std::pair<float, int> display[] = {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6},
                                             {7, 6}, {6, 6}, {5, 5}, {0, 0}};
    // Six is the highest digit, so 7 keys still show 6, and the display comes down again with the
    // count. The last row leaves the count at 0, which the door check below relies on.
    for (const auto& [count, expected] : display) {
        keys().keys = count;
        rt.step();
        EXPECT_EQ(shown("Hud/Keys"), digit(expected)) << count << " keys";
    }

    // An item with another tag stays in the world, adds no key and makes no sound.
    Ref<GameObject> other = walkInto("door");
    EXPECT_TRUE(other);
    EXPECT_EQ(keys().keys, 0);
    EXPECT_EQ(plays("sounds/key.wav"), 1);
}

TEST_F(Items, TheBookCountFollowsTheDigitAndStopsAtEight) {
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE("book " + std::to_string(n));
        Ref<GameObject> book = walkInto("book");
        EXPECT_FALSE(book);  // even the ninth is removed
        EXPECT_EQ(plays("sounds/book.wav"), n);
        // The ninth book is taken and heard, but the count stays at 8: min(9, 8) = 8.
        EXPECT_EQ(books().counter, std::min(n, 8));
        EXPECT_EQ(shown("Hud/Books"), digit(std::min(n, 8)));
        EXPECT_EQ(at("Hud/WellDone").activeSelf(), n >= 8);
    }

    // The count moves only with the digit: a digit put back to three counts on from there.
    at("Hud/Books").getComponent<Image>()->sprite = Texture::load(digit(3));
    // The count is 8 and the digit three here, so one step gives 9 and four. The limit of eight
    // thus lies in the digit shown, not in the number.
    books().countUp();
    EXPECT_EQ(books().counter, 9);
    EXPECT_EQ(shown("Hud/Books"), digit(4));
}

TEST_F(Items, GateMessageFollowsEnteringAndLeavingGateZones) {
    // GateA covers x from 8.5 to 11.5 and GateB from 9.5 to 12.5, so x = 10 lies in both.
    moveTo({10, 1, 0});  // inside both overlapping zones
    EXPECT_TRUE(at("Hud/GateLocked").activeSelf());
    // With a radius of 0.4 the player reaches only to x = 9.3, short of GateB. Leaving one zone
    // hides the message even though the player still stands in the other.
    moveTo({8.9f, 1, 0});  // still in A, out of B
    EXPECT_FALSE(at("Hud/GateLocked").activeSelf());
    moveTo({0, 1, 0});
    EXPECT_FALSE(at("Hud/GateLocked").activeSelf());

    // Held as a Ref so that it can be tested after the object is gone.
    Ref<GameObject> gate = &at("Gate");
    callOp(*gate->getComponent("DestroyGate"), "destroyGate");
    rt.step();
    EXPECT_FALSE(gate);
}
