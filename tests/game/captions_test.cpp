/*
 * Plays sounds at points around the camera and checks the captions a level shows for them: the
 * wording, the side, how long they stay and how many fit. Each test places clips with playAt,
 * steps a frame so that the captions take them in, then reads the shown list, oldest first.
 */
#include "game/audio/Captions.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "game/state/GameSettings.h"

using namespace engine;
using namespace game;

namespace {
struct CaptionsInALevel : ::testing::Test {
    Runtime rt;
    Captions* captions = nullptr;
    void SetUp() override {
        ASSERT_TRUE(rt.loadScene("DoorTest"));
        rt.step();
        captions = rt.world().findComponent<Captions>();
        ASSERT_TRUE(captions);
        settings::write(settings::captions, 1);
    }
    // Plays a clip at a point beside the view: x to its right, z ahead, in metres.
    void playAt(const std::string& clip, float x, float z) {
        const Transform& view = Camera::main()->transform();
        // Offsets follow the camera's own axes, so negative x is left and negative z is behind,
        // whichever way the level's view faces.
        Audio::current()->playClipAtPoint(AudioClip::load(clip),
                                          view.position() + view.right() * x + view.forward() * z);
    }
};
}  // namespace

TEST_F(CaptionsInALevel, ASlamToTheLeftIsCaptionedWithItsSideForItsTime) {
    playAt("sounds/slam.wav", -3, 0.5f);
    rt.step();
    EXPECT_EQ(captions->shown(), std::vector<std::string>{"[a door slams, left]"});
    const double length = AudioClip::load("sounds/slam.wav")->length();
    // The clip's length, held between 2 and 4 seconds: a 1 s clip is captioned for 2 s, a 6 s clip
    // for 4 s. The checks fall 0.1 s either side of that end.
    const double shownFor = std::clamp(length, 2.0, 4.0);
    rt.runFor(shownFor - 0.1);
    EXPECT_EQ(captions->shown().size(), 1u);
    rt.runFor(0.2);
    EXPECT_TRUE(captions->shown().empty());

    // The sides, and captions switched off.
    const std::pair<Vec2, std::string> sides[] = {{{3, 0}, "[a door slams, right]"},
                                                  {{0, -4}, "[a door slams, behind]"},
                                                  {{0.2f, 5}, "[a door slams]"}};
    for (const auto& [at, text] : sides) {
        playAt("sounds/slam.wav", at.x, at.y);
        rt.step();
        // Only a frame passes between these sounds, so earlier captions are still up and the
        // newest is the last.
        EXPECT_EQ(captions->shown().back(), text);
    }
    // Longer than the 4 s limit, so an empty list afterwards is due to the setting and not to
    // timing.
    rt.runFor(4.5);
    settings::write(settings::captions, 0);
    playAt("sounds/slam.wav", -3, 0);
    rt.step();
    EXPECT_TRUE(captions->shown().empty());
}

TEST_F(CaptionsInALevel, FourCuesAtOnceShowTheNewestThree) {
    playAt("sounds/bang.wav", 0, 4);
    playAt("sounds/scream.wav", 0, -4);
    playAt("sounds/whisper.wav", 4, 0);
    playAt("sounds/slam.wav", -4, 0);
    rt.step();
    EXPECT_EQ(captions->shown(),
              (std::vector<std::string>{"[a scream, behind]", "[a girl whispers, right]",
                                        "[a door slams, left]"}));
}
