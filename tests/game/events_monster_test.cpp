// Vorrelle's staged appearances: the set pieces and their timings, the crawl that either
// catches the player or hands back to the roaming Vorrelle, and the switches that turn her on
// and off and tell her the floor.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "events_fixture.h"
#include "game/monster/NPCMovement.h"

using namespace engine;
using eventstest::sameTimes;

namespace {

// Boxes stand 8 apart on x and are 2 wide, so slot 3 is centred on x = 24 and spans 23 to 25, and
// a body in one box touches no neighbour. The component text is pasted unchanged into the array
// after the collider, so it may hold several objects parted by commas, as the Crawler's does.
std::string box(const char* name, int slot, const std::string& component, bool active = true) {
    return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "position": [)" + std::to_string(slot * 8) +
           R"(, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, )" +
           component + "]}";
}
// The figure stands at z = 30, well off the row of boxes at z = 0. Automatic play is off, so a
// running clip proves that a script started it. The animation text goes inside the Animation
// object itself, so it must be a bare member such as clips() returns, not a whole component.
std::string figure(const char* name, const std::string& animation, bool active = true) {
    return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "position": [0, 5, 30], "components": [{"type": "Animation", "playAutomatically": false, )" +
           animation + "}]}";
}
std::string clips(const char* clip) {
    return std::string(R"("clips": ["anims/)") + clip + R"(.json"])";
}
// Fills the clip member instead of the clips list. Pieces built on it are checked through
// isPlaying() without a clip name.
const std::string kDefault = R"("clip": "anims/Reach.json")";

// The pieces are joined by hand into one comma-separated list, so a new object needs exactly one
// comma between it and its neighbour. DoorA names a separate marker as its trigger while DoorB
// names itself, which gives the two different endings tested below. Vorrelle starts at (5, 1, 5),
// outside the teleport area of x 20 to 22 and z 30 to 32, so a move there cannot be mistaken for
// her staying put.
const std::string kStaging =
    box("Stand", 0,
        R"({"type": "VorrelleStandScript", "animationHolder": "StandFigure", "soundHolder": "Sounds", "face": "StandFace"})") +
    ", " + figure("StandFigure", clips("turnaround")) +
    R"(, {"name": "StandFace", "active": false},)" +
    box("Arm", 1,
        R"({"type": "VorrelleArm", "animationHolder": "ArmFigure", "soundHolder": "Sounds"})") +
    ", " + figure("ArmFigure", kDefault) + ",\n" +
    box("DoorA", 2,
        R"({"type": "VorrelleDoor", "animationHolder": "DoorFigureA", "trigger": "DoorMarker", "soundHolder": "Sounds"})") +
    ", " + figure("DoorFigureA", kDefault) + R"(, {"name": "DoorMarker"},)" +
    box("DoorB", 3,
        R"({"type": "VorrelleDoor", "animationHolder": "DoorFigureB", "trigger": "DoorB", "soundHolder": "Sounds"})") +
    ", " + figure("DoorFigureB", kDefault) + ",\n" +
    box("HeadTrig", 4,
        R"({"type": "VorrelleTriggerScript", "animationHolder": "HeadFigure", "trigger": "HeadTrig"})") +
    ", " + figure("HeadFigure", clips("VorrelleHeadAnim2"), false) + ",\n" +
    box("Walk", 5,
        R"({"type": "VorrelleWalk", "animationHolder": "WalkFigure", "soundHolder": "Sounds"})") +
    ", " + figure("WalkFigure", clips("VorrelleWalk")) + ",\n" +
    box("CrawlStart", 6, R"({"type": "VorrelleCrawlTrigger", "crawlMan": "Crawler"})") + ",\n" +
    box("Crawler", 7,
        R"({"type": "Animation", "clip": "anims/Crawling.json"},
           {"type": "TriggerCrawlVorrelle", "stopVorrelle": "Roamer", "EndCrawl": "CrawlEnd", "crawlAnimation": "Crawler"})",
        false) +
    R"(, {"name": "Roamer", "active": false},
    {"name": "CrawlEnd", "components": [{"type": "VorrelleCrawlAttackEnd", "vorrelleCrawlAttack": "CrawlAttack",
       "blackScreen": "Black", "vorrelleCrawlFace": "CrawlAttack/Face", "vorrelle": "Roamer",
       "crawlSound": "sounds/crawl.wav"}]},
    {"name": "CrawlAttack", "active": false, "children": [{"name": "Face"}]},
    {"name": "Black", "active": false},)" +
    box("Start", 8,
        R"({"type": "VorrelleStartScript", "vorrelleVisible": "Visible", "vorrelleActive": "Active"})") +
    R"(, {"name": "Visible", "active": false}, {"name": "Active", "active": false},)" +
    box("Stop", 9,
        R"({"type": "VorrelleStopScript", "vorrelleActive": "Active", "vorrelleScript": "Vorrelle"})") +
    ",\n" + box("Upper", 10, R"({"type": "VorrelleUpperFloor", "vorrelleScript": "Vorrelle"})") +
    ",\n" + box("Down", 11, R"({"type": "VorrelleDownFloor", "vorrelleScript": "Vorrelle"})") +
    ",\n" +
    R"({"name": "Vorrelle", "active": false, "position": [5, 1, 5], "components": [{"type": "NPCMovement",
       "teleportPositionXmin": 20, "teleportPositionXmax": 22, "teleportPositionY": 1,
       "teleportPositionZmin": 30, "teleportPositionZmax": 32}]})";

// Crawler has a box too but is left out: it starts inactive and can be entered only once
// CrawlStart has released it.
const char* kTriggers[] = {"Stand",      "Arm",   "DoorA", "DoorB", "HeadTrig", "Walk",
                           "CrawlStart", "Start", "Stop",  "Upper", "Down"};

struct Staging : eventstest::Stage {
    Staging() : Stage(kStaging) {}
    bool exists(const char* name) const { return at(name) != nullptr; }
    // False for a removed object as well as for a hidden one, so tests add exists() where the
    // difference matters. It reads the object's own flag and takes no account of its parents.
    bool shown(const char* name) const { return at(name) && at(name)->activeSelf(); }
    // Also false once the holder is gone. A holder that does exist must carry an Animation.
    bool playing(const char* holder, const char* clip) const {
        auto* o = at(holder);
        return o && o->getComponent<Animation>()->isPlaying(clip);
    }
    game::NPCMovement& npc() const { return *at("Vorrelle")->getComponent<game::NPCMovement>(); }
    // Leaves straight after entering, so that the next call counts as a fresh entry. The result is
    // the time of the entry, and callers treat a negative one as a failure to get in.
    double visit(GameObject& body, const char* trigger) {
        const double t = enter(body, trigger);
        leave(body);
        return t;
    }
};

}  // namespace

TEST(Staging, BodiesWithAnyOtherTagSetNothingOff) {
    Staging s;
    ASSERT_TRUE(s.loaded());
    s.npc().teleportPositionY = 1;
    for (const char* tag : {"player", "PLAYER", "Untagged", "vorrelle"}) {
        s.visitor->setTag(tag);
        // The result is checked so that the silence asserted below cannot come from a body that
        // missed the box.
        for (const char* trigger : kTriggers) EXPECT_GE(s.visit(*s.visitor, trigger), 0) << trigger;
    }
    // 3.5 s outlasts the 3.0 s after which the head piece hides itself, so late effects would show
    // as well. The crawl takes longer, but its start alone would already have removed CrawlStart
    // and shown Crawler.
    s.rt.runFor(3.5);
    EXPECT_TRUE(Audio::current()->playLog().empty());
    for (const char* name : kTriggers) EXPECT_TRUE(s.exists(name)) << name;
    for (const char* kept :
         {"StandFigure", "ArmFigure", "DoorFigureA", "DoorMarker", "DoorFigureB", "WalkFigure"})
        EXPECT_TRUE(s.exists(kept)) << kept;
    // These start inactive and are what a running piece would switch on, whereas the list above
    // holds mainly objects that a piece would remove.
    for (const char* hidden : {"StandFace", "HeadFigure", "Crawler", "Visible", "Active"})
        EXPECT_FALSE(s.shown(hidden)) << hidden;
    EXPECT_EQ(s.npc().teleportPositionY, 1);
    EXPECT_EQ(s.at("Vorrelle")->transform().position(), Vec3(5, 1, 5));
}

TEST(Staging, TheStandingFigureShowsItsFaceFromPointThreeToPointFourAndGoes) {
    Staging s;
    ASSERT_TRUE(s.loaded());
    const double entry = s.enter(*s.player, "Stand");
    ASSERT_GE(entry, 0);
    EXPECT_TRUE(s.playing("StandFigure", "turnaround"));
    EXPECT_TRUE(sameTimes(s.cueTimes("vorrelleStand"), {entry}));
    // watch() gives, for each condition, the times at which it changed, counted from the entry.
    // The face starts hidden, so two times mean shown and then hidden again; the figure's single
    // time is its removal.
    auto seen = s.watch({{"face", [&] { return s.shown("StandFace"); }},
                         {"figure", [&] { return s.exists("StandFigure"); }}},
                        entry, 1);
    EXPECT_TRUE(sameTimes(seen["face"], {0.3, 0.4}));
    EXPECT_TRUE(sameTimes(seen["figure"], {0.4}));

    // The trigger stays: a later entry only plays the cue again.
    s.leave(*s.player);
    // The figure is gone by now, so this entry also shows that the script copes with a missing
    // animation holder.
    const double again = s.enter(*s.player, "Stand");
    s.rt.runFor(1);
    EXPECT_TRUE(sameTimes(s.cueTimes("vorrelleStand"), {entry, again}));
    EXPECT_FALSE(s.shown("StandFace"));
}

TEST(Staging, TheOtherSetPiecesPlayAndClearUpOnTime) {
    Staging s;
    ASSERT_TRUE(s.loaded());
    struct Row {
        const char* trigger;
        const char* cue;
        const char* holder;
        const char* clip;     // "" for the default clip
        double holderGoneAt;  // < 0: the holder stays
        bool triggerStays;
    };
    const Row rows[] = {
        {"Arm", "headTavla", "ArmFigure", "", 1.0, true},
        {"DoorA", "inDoor", "DoorFigureA", "", 1.0, true},
        // Its trigger is its own object: removing it ends the run, the figure stays.
        {"DoorB", "inDoor", "DoorFigureB", "", -1, false},
        {"Walk", "vorrelleWalk", "WalkFigure", "VorrelleWalk", 2.0, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.trigger);
        // Both doors use the inDoor cue, so plays are counted as a difference: DoorB takes the
        // total from 1 to 2 and still passes.
        const int before = s.plays(r.cue);
        const double entry = s.enter(*s.player, r.trigger);
        ASSERT_GE(entry, 0);
        EXPECT_EQ(s.plays(r.cue), before + 1);
        // An empty clip name makes *r.clip the terminating zero, which selects the check without a
        // name.
        EXPECT_TRUE(*r.clip ? s.playing(r.holder, r.clip)
                            : s.at(r.holder)->getComponent<Animation>()->isPlaying());
        // The player is out before the clean-up is due, so the run must finish without anyone in
        // the box.
        s.leave(*s.player);
        // The watch lasts 2.5 s, so a row expecting a later removal would need a longer one. A
        // negative holderGoneAt turns into an empty list, meaning no change at all.
        const auto gone = s.changes([&] { return s.exists(r.holder); }, entry, 2.5);
        EXPECT_TRUE(sameTimes(
            gone, r.holderGoneAt < 0 ? std::vector<double>{} : std::vector{r.holderGoneAt}));
        EXPECT_EQ(s.exists(r.trigger), r.triggerStays);
    }
    EXPECT_FALSE(s.exists("DoorMarker"));  // removed as the door piece started

    // Kept out of the table because this piece hides its figure and trigger, which the exists()
    // checks there would not notice.
    const double entry = s.enter(*s.player, "HeadTrig");
    ASSERT_GE(entry, 0);
    EXPECT_TRUE(s.playing("HeadFigure", "VorrelleHeadAnim2"));
    // HeadFigure starts inactive but is already on when the watch begins, so its one change is the
    // switch back to hidden.
    auto seen = s.watch({{"head", [&] { return s.shown("HeadFigure"); }},
                         {"trigger", [&] { return s.shown("HeadTrig"); }}},
                        entry, 3.5);
    EXPECT_TRUE(sameTimes(seen["head"], {3.0}));
    EXPECT_TRUE(sameTimes(seen["trigger"], {3.0}));
    EXPECT_TRUE(s.exists("HeadTrig"));  // hidden, not removed
}

TEST(Staging, TheCrawlEitherCatchesThePlayerOrHandsBackToTheRoamingVorrelle) {
    for (bool caught : {false, true}) {
        SCOPED_TRACE(caught ? "caught" : "not reached");
        // Each round needs its own stage, since a crawl uses up both CrawlStart and Crawler.
        Staging s;
        ASSERT_TRUE(s.loaded());
        const double loose = s.visit(*s.player, "CrawlStart");
        ASSERT_GE(loose, 0);
        EXPECT_FALSE(s.exists("CrawlStart"));
        ASSERT_TRUE(s.shown("Crawler"));
        const AnimationState* crawl =
            s.at("Crawler")->getComponent<Animation>()->findState("Crawling");
        ASSERT_TRUE(crawl);
        EXPECT_FLOAT_EQ(crawl->speed, 1.3f);
        if (!caught) {
            // The same time for both conditions means that Roamer comes on just as Crawler goes.
            auto seen = s.watch({{"roamer", [&] { return s.shown("Roamer"); }},
                                 {"crawler", [&] { return s.exists("Crawler"); }}},
                                loose, 8);
            EXPECT_TRUE(sameTimes(seen["roamer"], {7.0}));
            EXPECT_TRUE(sameTimes(seen["crawler"], {7.0}));
            EXPECT_FALSE(s.shown("CrawlAttack"));
            continue;
        }
        // Two seconds in, the crawl has about five left. Its own hand-back would come about five
        // seconds after the catch, which tells it apart from the four seconds expected below.
        s.rt.runFor(2);
        // The catch is an entry into the crawler's own trigger box, not a measured distance to the
        // player.
        const double catchAt = s.enter(*s.player, "Crawler");
        ASSERT_GE(catchAt, 0);
        EXPECT_TRUE(s.shown("CrawlAttack"));  // the attack has taken over
        EXPECT_FALSE(s.exists("Crawler"));
        EXPECT_TRUE(sameTimes(s.cueTimes("crawl"), {catchAt}));
        // Back only through the attack's own end, four seconds after the catch.
        EXPECT_TRUE(sameTimes(s.changes([&] { return s.shown("Roamer"); }, catchAt, 8), {4.0}));
    }
}

TEST(Staging, SwitchesTurnVorrelleOnAndOffAndTheFloorsSetWhereSheLands) {
    Staging s;
    ASSERT_TRUE(s.loaded());
    ASSERT_GE(s.visit(*s.player, "Start"), 0);
    EXPECT_TRUE(s.shown("Active"));
    EXPECT_TRUE(s.shown("Visible"));

    // The order of visits matters. Each floor trigger stores a height and Stop later moves her to
    // the one stored last, so Upper comes before Down to show that the newer value replaces the
    // older.
    ASSERT_GE(s.visit(*s.player, "Upper"), 0);
    EXPECT_FLOAT_EQ(s.npc().teleportPositionY, -2.152f);
    ASSERT_GE(s.visit(*s.player, "Down"), 0);
    EXPECT_FLOAT_EQ(s.npc().teleportPositionY, -5.836f);

    ASSERT_GE(s.visit(*s.player, "Stop"), 0);
    EXPECT_FALSE(s.shown("Active"));
    // A copy, so that it can be compared with her position after the second Stop.
    const Vec3 landed = s.at("Vorrelle")->transform().position();
    EXPECT_FLOAT_EQ(landed.y, -5.836f);
    EXPECT_TRUE(landed.x >= 20 && landed.x <= 22 && landed.z >= 30 && landed.z <= 32)
        << landed.x << ", " << landed.z;

    // Every entry counts; with her dead flag set she is switched off but stays where she is.
    ASSERT_GE(s.visit(*s.player, "Start"), 0);
    EXPECT_TRUE(s.shown("Active"));
    s.npc().youAreDead = true;
    // A second landing would almost surely differ in x or z, so an exactly equal position shows
    // that the move was skipped.
    ASSERT_GE(s.visit(*s.player, "Stop"), 0);
    EXPECT_FALSE(s.shown("Active"));
    EXPECT_EQ(s.at("Vorrelle")->transform().position(), landed);
}

TEST(Staging, TheCrawlFigureCleanerGoesTwoSecondsAfterItIsSwitchedOn) {
    eventstest::Stage s(
        R"({"name": "Leftover", "active": false, "components": [{"type": "DestroyCrawlVorrelle"}]})");
    ASSERT_TRUE(s.loaded());
    // The second spent inactive must not count. If the delay ran from loading, the object would go
    // 1 s after being switched on and not 2.
    s.rt.runFor(1);
    s.at("Leftover")->setActive(true);
    const double on = Time::time();
    EXPECT_TRUE(sameTimes(s.changes([&] { return s.at("Leftover") != nullptr; }, on, 3), {2.0}));
}
