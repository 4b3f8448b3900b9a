/*
 * Plays animation clips on objects in a real Runtime and checks the poses, field values, events
 * and load errors that result. The fixture writes clip and scene files into a temporary asset
 * folder, loads them through the engine and advances time in fixed steps of a quarter second. A
 * test usually builds an object, gives it a player with clips, calls start() for the frame at clip
 * time 0 and then run() for the time to check. Time scale and the clip cache outlive a single
 * Runtime, so they are reset after each test.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "BuildSettings.h"
#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A component for field tracks and events to act on.
class Gauge : public Component {
  public:
    // Between them the fields cover a float, a whole number, a flag and a colour; label is there
    // to be refused, because text cannot be animated.
    float level = 0;
    int count = 0;
    bool lit = false;
    Color tint{1, 1, 1, 1};
    std::string label;
    // Keeps calls in the order they came, so a test can check both how often events fired and in
    // which order.
    std::vector<std::string> heard;
    void step() { heard.push_back("step"); }
    void say(const std::string& s) { heard.push_back(s); }
    // The names given here are the ones clip files use after the class name, as in "Gauge.level"
    // or "Gauge.say".
    static void describe(Fields<Gauge>& f) {
        f.field("level", &Gauge::level)
            .field("count", &Gauge::count)
            .field("lit", &Gauge::lit)
            .field("tint", &Gauge::tint)
            .field("label", &Gauge::label)
            .op("step", &Gauge::step)
            .op("say", &Gauge::say);
    }
};
ENGINE_COMPONENT(Gauge)

// The shipped head-bob clip calls the game's footstep component; this stands in for it.
class FootfallProbe : public Component {
  public:
    int steps = 0;
    void step() { ++steps; }
    static void describe(Fields<FootfallProbe>& f) { f.op("step", &FootfallProbe::step); }
};
// Registered under a name other than its class name, because the shipped clip and the scene text
// below refer to that one.
ENGINE_COMPONENT_NAMED(FootfallProbe, "FootStepScript2")

constexpr float kDt = 0.25f;  // exact in binary, so clip times land exactly on keys

// x follows the clip time over one second: position x = t.
const char* kRamp = R"({"name": "ramp", "length": 1, "wrap": "loop", "tracks": [
    {"property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0, 0]}]}]})";

struct Anim : ::testing::Test {
    // The process id and the test name keep tests that run side by side out of each other's files.
    fs::path root = fs::temp_directory_path() /
                    ("vorrelle-anims-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::unique_ptr<Runtime> rt;
    void SetUp() override {
        fs::create_directories(root / "anims");
        fs::create_directories(root / "scenes");
        RuntimeOptions o;
        // The second root holds the shipped assets, so tests can load those by the same kind of
        // relative path as their own files.
        o.assetRoots = {root.string(), buildsettings::sourceAssetDir};
        rt = std::make_unique<Runtime>(o);
    }
    void TearDown() override {
        // The runtime goes first, while its files still exist; the cache is emptied so that the
        // next test cannot get a clip of the same path from this one.
        rt.reset();
        Time::setTimeScale(1);
        AnimationClip::clearCache();
        fs::remove_all(root);
    }
    void file(const std::string& name, const std::string& text) {
        std::ofstream(root / name) << text;
    }
    AnimationClipRef clip(const std::string& name, const std::string& text) {
        file("anims/" + name + ".json", text);
        std::string error;
        auto c = AnimationClip::load("anims/" + name + ".json", &error);
        // Not an ASSERT, which needs a function returning void; after a failed load the caller
        // gets an empty reference.
        EXPECT_TRUE(c) << error;
        return c;
    }
    GameObject& object(const std::string& name, GameObject* parent = nullptr) {
        return rt->world().createObject(name, parent);
    }
    // Clips added this way do not start by themselves; the test has to call play() or start().
    Animation& player(GameObject& o, std::initializer_list<AnimationClipRef> clips) {
        auto& a = o.addComponent<Animation>();
        for (const auto& c : clips) a.addClip(c);
        return a;
    }
    // Plays and runs the frame that shows the clip's first pose (clip time 0).
    void start(Animation& a, const std::string& name) {
        // A failure here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(a.play(name));
        rt->step(kDt);
    }
    void run(double seconds) {
        // Rounds to whole steps, so pass multiples of 0.25: run(0.5) takes two steps, while
        // run(0.1) would take none.
        for (int i = 0; i < std::lround(seconds / kDt); ++i) rt->step(kDt);
    }
};

// With the ramp clip this equals the clip time, which lets tests read the time from the pose.
float x(GameObject& o) {
    return o.transform().localPosition().x;
}

}  // namespace

TEST_F(Anim, TransformTracksInterpolateBetweenKeysAndHoldTheEnds) {
    auto c = clip("move", R"({"name": "move", "length": 2, "tracks": [
        {"property": "localPosition", "keys": [{"time": 0.5, "value": [0, 0, 0]}, {"time": 1, "value": [2, 0, 0]},
                                                {"time": 2, "value": [2, 4, 0]}]},
        {"property": "localRotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]},
                                                {"time": 2, "value": [0, 90, 60]}]},
        {"path": "Lid", "property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 2, "value": [3, 1, 1]}]}]})");
    GameObject& box = object("Box");
    GameObject& lid = object("Lid", &box);
    Animation& a = player(box, {c});
    // At 0.75 the position is halfway between its keys at 0.5 and 1, giving x = 1; the turn is
    // three quarters of 90, or 67.5; the lid's scale is 1 + 2 * 0.75 / 2 = 1.75. At 0.25 the
    // position still holds its first key.
    struct Row {
        double time;
        Vec3 position, euler;
        float lidScaleX;
    } rows[] = {
        {0.0, {0, 0, 0}, {0, 0, 0}, 1},          {0.25, {0, 0, 0}, {0, 22.5f, 0}, 1.25f},
        {0.75, {1, 0, 0}, {0, 67.5f, 0}, 1.75f}, {1.0, {2, 0, 0}, {0, 90, 0}, 2},
        {1.5, {2, 2, 0}, {0, 90, 30}, 2.5f},     {2.0, {2, 4, 0}, {0, 90, 60}, 3},
    };
    start(a, "move");
    double now = 0;
    for (const Row& r : rows) {
        // The clip plays on from row to row, so only the difference is run; the rows must be in
        // time order.
        run(r.time - now);
        now = r.time;
        SCOPED_TRACE(r.time);
        const Vec3 p = box.transform().localPosition();
        EXPECT_NEAR(glm::distance(p, r.position), 0, 1e-5);
        // Compares the rotations themselves, since different Euler angles can describe the same
        // one.
        EXPECT_NEAR(angleBetween(box.transform().localRotation(), quatFromEuler(r.euler)), 0, 0.05);
        EXPECT_NEAR(lid.transform().localScale().x, r.lidScaleX, 1e-5);
    }
    // The clip file names no wrap mode, and the clip stops at its end.
    EXPECT_FALSE(a.isPlaying("move"));
}

TEST_F(Anim, WrapModesDecideWhatHappensAtTheEnd) {
    auto c = clip("ramp", kRamp);
    // After 1.25 s of a one-second clip, Loop is 0.25 into its second round and PingPong is 0.25
    // back from the end, at 0.75. Once and ClampForever both show the end pose, but only the
    // latter still counts as playing.
    struct Row {
        WrapMode mode;
        float x;
        bool playing;
    } rows[] = {
        {WrapMode::Once, 1, false},
        {WrapMode::Loop, 0.25f, true},
        {WrapMode::PingPong, 0.75f, true},
        {WrapMode::ClampForever, 1, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(AnimationClip::wrapModeName(r.mode));
        // A new object for each row, so no pose or play state carries over from the mode before.
        GameObject& o = object("Ramp");
        Animation& a = player(o, {c});
        // Overrides the "loop" in the clip file for this player only; the same clip is used again
        // in the next row.
        a.state("ramp").wrapMode = r.mode;
        start(a, "ramp");
        run(1.25);
        EXPECT_FLOAT_EQ(x(o), r.x);
        EXPECT_EQ(a.isPlaying("ramp"), r.playing);
        // A finished once-clip rewinds but keeps its last pose.
        if (!r.playing) {
            EXPECT_EQ(a.state("ramp").time(), 0);
        }
    }
}

TEST_F(Anim, SpeedAndRepeatedPlayDoNotRestartAClip) {
    auto ramp = clip("ramp", kRamp);
    // The text gives no name, yet the clip is played as "other", the name of its file.
    auto other = clip("other", R"({"length": 1, "tracks": [
        {"property": "localScale", "keys": [{"time": 0, "value": [2, 2, 2]}]}]})");
    GameObject& o = object("Ramp");
    Animation& a = player(o, {ramp, other});
    a.state("ramp").speed = 2;  // setting the speed does not start it
    rt->step(kDt);
    EXPECT_FALSE(a.isPlaying());
    start(a, "ramp");
    run(0.25);
    // 0.25 s at double speed moves the clip by 0.5.
    EXPECT_FLOAT_EQ(x(o), 0.5f);
    a.state("ramp").speed = 0.5f;  // while playing: no restart, the time carries on
    run(0.25);
    // The half speed adds 0.125 to the 0.5 already reached.
    EXPECT_FLOAT_EQ(x(o), 0.625f);
    EXPECT_TRUE(a.play("ramp"));  // already playing: keeps its time
    run(0.25);
    // 0.625 + 0.125; had play() restarted the clip, this would be 0.125.
    EXPECT_FLOAT_EQ(x(o), 0.75f);
    EXPECT_DOUBLE_EQ(a.state("ramp").normalizedTime(), 0.75);
    // Game time drives it: a time scale of 0 freezes it.
    Time::setTimeScale(0);
    run(0.5);
    EXPECT_FLOAT_EQ(x(o), 0.75f);
    Time::setTimeScale(1);
    // Single layer: another clip stops this one, which keeps its pose.
    start(a, "other");
    EXPECT_FALSE(a.isPlaying("ramp"));
    EXPECT_TRUE(a.isPlaying("other"));
    // The other clip has only a scale track, so nothing moves the position from where the ramp
    // left it.
    EXPECT_FLOAT_EQ(x(o), 0.75f);
    // A track with a single key holds that value at any clip time.
    EXPECT_FLOAT_EQ(o.transform().localScale().y, 2);
    // An unknown clip warns once and changes nothing.
    LogCapture log;
    // Asking for the state of an unknown clip still gives something that can be written to; these
    // two lines and the play() below share one warning.
    a.state("nope").speed = 3;
    a.state("nope").speed = 3;
    EXPECT_FALSE(a.play("nope"));
    EXPECT_EQ(log.count("Animation on Ramp has no clip \"nope\""), 1);
    EXPECT_TRUE(a.isPlaying("other"));
}

TEST_F(Anim, StopHoldsThePoseAndTheNextPlayStartsOver) {
    auto c = clip("ramp", kRamp);
    GameObject& o = object("Ramp");
    Animation& a = player(o, {c});
    start(a, "ramp");
    run(0.5);
    a.stop("ramp");
    run(0.5);
    EXPECT_FLOAT_EQ(x(o), 0.5f);
    EXPECT_FALSE(a.isPlaying());
    // The clip time goes back to 0 at once, although the object keeps the pose from 0.5.
    EXPECT_EQ(a.state("ramp").time(), 0);
    start(a, "ramp");
    // The pose from before the stop is replaced in the first frame, which shows clip time 0.
    EXPECT_FLOAT_EQ(x(o), 0);
}

TEST_F(Anim, EventsFireOncePerCrossingAlsoOnLoopsAndAtSpeed) {
    auto c = clip("tick", R"({"length": 1, "wrap": "loop", "events": [
        {"time": 0, "call": "Gauge.say", "arg": "start"}, {"time": 0.5, "call": "Gauge.say", "arg": "mid"}]})");
    GameObject& o = object("Ticker");
    Gauge& g = object("Child", &o).addComponent<Gauge>();  // found below the animated object
    Animation& a = player(o, {c});
    // The frame at clip time 0 already fires the event at 0, which is the first "start" below.
    start(a, "tick");
    run(2.5);  // every event time lands exactly on a frame end
    using V = std::vector<std::string>;
    // The crossings are at 0, 0.5, 1, 1.5, 2 and 2.5; the last counts because an event exactly at
    // a frame's end belongs to that frame.
    EXPECT_EQ(g.heard, (V{"start", "mid", "start", "mid", "start", "mid"}));
    g.heard.clear();
    a.state("tick").speed = 4;  // one whole round per frame
    run(0.75);
    // Each of the three frames goes from 0.5 round to 0.5 again: it passes the start and ends on
    // the middle. The "mid" where it began was fired by the frame before and is not repeated.
    EXPECT_EQ(g.heard, (V{"start", "mid", "start", "mid", "start", "mid"}));
    g.heard.clear();
    // Pingpong: the way back crosses the events again.
    a.stop();
    // Set after the stop, so the next start plays from 0 with these settings.
    a.state("tick").speed = 1;
    a.state("tick").wrapMode = WrapMode::PingPong;
    start(a, "tick");
    run(2);
    // Up past 0.5 to 1 and back: the middle is crossed at 0.5 and 1.5 s, and the start is reached
    // again at 2 s.
    EXPECT_EQ(g.heard, (V{"start", "mid", "mid", "start"}));
}

TEST_F(Anim, AnEventMayStopOrSwitchTheClipAndTheRestDoNotFire) {
    // The first event acts on the player that is firing it, which is what makes the order within a
    // frame matter.
    auto first = clip("first", R"({"length": 1, "wrap": "loop", "events": [
        {"time": 0.5, "call": "Animation.play", "arg": "second"}, {"time": 0.75, "call": "Gauge.step"}]})");
    auto second = clip(
        "second",
        R"({"length": 1, "wrap": "once", "events": [{"time": 1, "call": "Gauge.say", "arg": "end"}]})");
    GameObject& o = object("Switcher");
    Gauge& g = o.addComponent<Gauge>();
    Animation& a = player(o, {first, second});
    // Double speed turns each 0.2 s step below into 0.4 of clip time, so the second step goes from
    // 0.4 to 0.8.
    a.state("first").speed = 2;
    start(a, "first");
    rt->step(0.2f);  // to 0.4
    rt->step(0.2f);  // crosses 0.5 and 0.75 in one frame: the switch comes first
    EXPECT_TRUE(a.isPlaying("second"));
    EXPECT_FALSE(a.isPlaying("first"));
    // The step event at 0.75 belongs to a clip that no longer plays, so it is dropped even though
    // the frame passed it.
    EXPECT_TRUE(g.heard.empty());
    // A quarter second more than the clip's length, leaving room for its first frame at time 0 and
    // for a second "end" to show up if there were one.
    run(1.25);
    EXPECT_EQ(g.heard, std::vector<std::string>{"end"});  // at its very end, once
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(Anim, ActiveFlagAndFieldTracksStepOrInterpolate) {
    auto c = clip("show", R"({"length": 1, "tracks": [
        {"path": "Glow", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true},
                                                         {"time": 1, "value": false}]},
        {"path": "Panel", "property": "Gauge.level", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]},
        {"path": "Panel", "property": "Gauge.tint", "keys": [{"time": 0, "value": [1, 1, 1, 0]}, {"time": 1, "value": [0, 1, 1, 1]}]},
        {"path": "Panel", "property": "Gauge.lit", "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
        {"path": "Panel", "property": "Gauge.count", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}]})");
    GameObject& o = object("Sign");
    GameObject& glow = object("Glow", &o);
    Gauge& g = object("Panel", &o).addComponent<Gauge>();
    Animation& a = player(o, {c});
    // Floats and colours interpolate: at 0.25 the level is 0.5 and the alpha 0.25. Flags and whole
    // numbers hold a key's value until the next key, so the count is still 0 at 0.75 and jumps to
    // 10 at 1.
    struct Row {
        double time;
        bool glowing;
        float level, alpha;
        bool lit;
        int count;
    } rows[] = {
        {0, false, 0, 0, false, 0},    {0.25, false, 0.5f, 0.25f, false, 0},
        {0.5, true, 1, 0.5f, true, 0}, {0.75, true, 1.5f, 0.75f, true, 0},
        {1, false, 2, 1, true, 10},
    };
    start(a, "show");
    double now = 0;
    for (const Row& r : rows) {
        run(r.time - now);
        now = r.time;
        SCOPED_TRACE(r.time);
        EXPECT_EQ(glow.activeSelf(), r.glowing);
        EXPECT_FLOAT_EQ(g.level, r.level);
        EXPECT_FLOAT_EQ(g.tint.a, r.alpha);
        // The red channel runs from 1 to 0 while alpha runs from 0 to 1, so their sum stays 1.
        EXPECT_FLOAT_EQ(g.tint.r, 1 - r.alpha);
        EXPECT_EQ(g.lit, r.lit);
        EXPECT_EQ(g.count, r.count);
    }
}

TEST_F(Anim, BrokenClipFilesNameTheFileAndTheTrack) {
    // Each text has one fault, paired with a part of the message it must produce. Tracks, keys and
    // events are counted from 0 in these messages.
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {R"({"length": 1,, })", "anims/bad.json: not valid JSON"},
        {R"({"length": 0, "tracks": []})", "anims/bad.json: \"length\" must be"},
        {R"({"length": 1, "wrap": "forever"})",
         "\"wrap\" must be once, loop, pingpong or clampForever"},
        {R"({"length": 1, "tracks": [{"path": "Lid", "property": "glow", "keys": [{"time": 0, "value": 1}]}]})",
         "anims/bad.json: track 0 (Lid: glow): unknown property \"glow\""},
        {R"({"length": 1, "tracks": [{"property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}]},
             {"property": "localPosition", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 2]}]}]})",
         "track 1 (localPosition): key 1: expected 3 numbers, got 2"},
        {R"({"length": 1, "tracks": [{"property": "active", "keys": [{"time": 2, "value": true}]}]})",
         "track 0 (active): key 0: time 2 is outside the clip"},
        {R"({"length": 1, "tracks": [{"property": "active", "keys": [{"time": 0.5, "value": 1}, {"time": 0.2, "value": 0}]}]})",
         "key 1: keys must be in time order"},
        {R"({"length": 1, "tracks": [{"property": "localPosition", "keys": [{"tme": 0, "value": [0, 0, 0]}]}]})",
         "key 0: unknown key \"tme\""},
        {R"({"length": 1, "tracks": [{"property": "Nope.level", "keys": [{"time": 0, "value": 1}]}]})",
         "track 0 (Nope.level): unknown component class \"Nope\""},
        {R"({"length": 1, "tracks": [{"property": "Gauge.label", "keys": [{"time": 0, "value": 1}]}]})",
         "Gauge.label (text) cannot be animated"},
        {R"({"length": 1, "tracks": [{"property": "Gauge.tint", "keys": [{"time": 0, "value": 1}]}]})",
         "track 0 (Gauge.tint): key 0: expected 4 numbers"},
        {R"({"length": 1, "events": [{"time": 0.5, "call": "Gauge.jump"}]})",
         "event 0: Gauge has no operation \"jump\""},
        {R"({"length": 1, "events": [{"time": 0.5, "call": "Gauge.step", "arg": 2}]})",
         "Gauge.step takes no argument"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        file("anims/bad.json", c.text);
        // The cases share one path, so the cache is emptied to make load() read the text just
        // written.
        AnimationClip::clearCache();
        std::string error;
        EXPECT_FALSE(AnimationClip::load("anims/bad.json", &error));
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(AnimationClip::load("anims/none.json", &error));
    EXPECT_EQ(error, "missing animation clip \"anims/none.json\"");
    // Through a scene file, the scene's own error adds its file, object and field.
    file("anims/bad.json",
         R"({"length": 1, "tracks": [{"path": "Lid", "property": "glow", "keys": []}]})");
    file(
        "scenes/Broken.json",
        R"({"objects": [{"name": "Chest", "components": [{"type": "Animation", "clips": ["anims/bad.json"]}]}]})");
    // Created after the direct loads above, so the one warning counted can only come from loading
    // the scene.
    LogCapture log;
    EXPECT_FALSE(rt->loadScene("Broken"));
    ASSERT_EQ(log.warningCount(), 1);
    const std::string line = log.lines().back().text;
    for (const char* part :
         {"scenes/Broken.json", "Chest", "Animation.clips", "anims/bad.json: track 0 (Lid: glow)"})
        EXPECT_NE(line.find(part), std::string::npos) << line;
}

TEST_F(Anim, ShippedClipsPlayFromASceneFile) {
    // Only the scene is written here; the clips come from the shipped assets through the second
    // asset root.
    file("scenes/House.json", R"({"objects": [
        {"name": "Door", "components": [{"type": "Animation", "clip": "anims/openDoor.json", "playAutomatically": false}]},
        {"name": "Wardrobe", "components": [{"type": "Animation", "clips": ["anims/openH.json", "anims/openV.json"]}]},
        {"name": "HeadBob", "components": [{"type": "Animation", "clip": "anims/HeadBobAnimation.json"},
                                           {"type": "FootStepScript2"}]}]})");
    ASSERT_TRUE(rt->loadScene("House"));
    World& w = rt->world();
    auto* door = w.findPath("Door")->getComponent<Animation>();
    auto* wardrobe = w.findPath("Wardrobe")->getComponent<Animation>();
    auto* bob = w.findPath("HeadBob")->getComponent<Animation>();
    EXPECT_FALSE(door->isPlaying());
    EXPECT_TRUE(wardrobe->isPlaying("openH"));  // plays its first clip by itself
    EXPECT_TRUE(bob->isPlaying("HeadBobAnimation"));
    // Called by registered name, the way events reach operations, and not through the C++ method.
    EXPECT_TRUE(callOp(*door, "playDefault"));
    // Replaces "openH", which began playing when the scene loaded.
    EXPECT_TRUE(callOp(*wardrobe, "play", std::string("openV")));
    rt->step(kDt);
    run(1.5);
    EXPECT_FALSE(door->isPlaying());
    // The door's clip has ended by now and its last pose remains.
    EXPECT_NEAR(door->transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_FALSE(wardrobe->isPlaying());
    EXPECT_NEAR(wardrobe->transform().localEulerAngles().y, 105, 1e-3);
    // Two footfalls per 0.8-second round of the bob: 1.5 s crossed 0.2, 0.6, 1.0 and 1.4.
    EXPECT_EQ(w.findPath("HeadBob")->getComponent<FootfallProbe>()->steps, 4);
    EXPECT_TRUE(bob->isPlaying());
    EXPECT_TRUE(callOp(*bob, "stop", std::string()));
    EXPECT_FALSE(bob->isPlaying());
}
