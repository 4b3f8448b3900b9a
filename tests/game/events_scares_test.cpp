// The scripted scares: who sets them off, what each does and when, and which of them can run
// again. The player (or a tagged visitor) is placed inside each trigger box in turn.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "events_fixture.h"
#include "game/events/SoundTriggerScream.h"

using namespace engine;
using eventstest::sameTimes;

namespace {

// Slot n is centred on x = 8n. Slot 1 has no call below because the FaceScare prefab is placed at
// x = 8, so a new box must take a number above 10 to stay clear of the others.
std::string box(const char* name, int slot, const std::string& component) {
    return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(slot * 8) +
           R"(, 1, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, )" +
           component + "]}";
}
// Builds an object that holds an Animation, not the player's body, which is s.player. The clip is
// listed but not started, so finding it playing shows that a script started it. All of these
// objects share one spot at z = 30, away from the boxes.
std::string player(const char* name, const char* clip) {
    return std::string(R"({"name": ")") + name + R"(", "position": [0, 5, 30], "components": [
        {"type": "Animation", "clips": ["anims/)" +
           clip + R"(.json"], "playAutomatically": false}]})";
}

// The two screens are described alike so that they begin with one shared material; the second is
// there to reveal a texture change that spreads beyond the first. Objects are joined by hand, so
// each needs exactly one comma between it and the next.
const std::string kScares =
    box("Dator", 0,
        R"({"type": "DatorTriggerScript", "soundHolder": "Sounds", "screen": "textures/vorrelle_face.png",
            "black": "textures/white.png", "trigger": "Dator", "datorScreen": "Screen"})") +
    ",\n" +
    R"({"name": "Screen", "components": [{"type": "MeshRenderer", "mesh": "quad"}]},
       {"name": "OtherScreen", "components": [{"type": "MeshRenderer", "mesh": "quad"}]},)" +
    // The prefab scene authors place; the scene gives the sound holder.
    R"({"prefab": "ScareFaceFlash", "name": "FaceScare", "position": [8, 1, 0],
        "overrides": [{"path": "", "set": {"FaceScareTrigger.soundHolder": "Sounds"}}]},)" +
    box("Hink", 2,
        R"({"type": "FlyingHink", "animationHolder": "Bucket", "soundHolder": "Sounds"})") +
    ", " + player("Bucket", "FlyingHink") + ",\n" +
    box("Tavla", 3,
        R"({"type": "HeadTavlaTrigger", "animationHolder": "PaintingHead", "soundHolder": "Sounds"})") +
    ", " + player("PaintingHead", "HeadTavla") + ",\n" +
    box("Scream", 4, R"({"type": "SoundTriggerScream", "soundHolder": "Sounds"})") + ",\n" +
    box("Bang", 5, R"({"type": "TriggerBang", "soundHolder": "Sounds"})") + ",\n" +
    box("CrawlMan", 6,
        R"({"type": "TriggerCrawlMan", "crawlMan": "Crawler", "stopVorrelle": "Roamer"})") +
    R"(, {"name": "Crawler", "active": false}, {"name": "Roamer"},)" +
    box("Destroyer", 7, R"({"type": "TriggerDestroyer", "trigger": "Doomed"})") +
    R"(, {"name": "Doomed"},)" +
    box("Slam", 8,
        R"({"type": "TriggerDoorSlam", "animationHolder": "SlamDoor", "soundHolder": "Sounds",
            "vorrelleHead": "PeekHead"})") +
    ", " + player("SlamDoor", "DoorSlam") + R"(, {"name": "PeekHead"},)" +
    box("Girl", 9,
        R"({"type": "GirlSee", "girlLjud": "sounds/girl.wav", "animationHolder": "GirlFigure"})") +
    ", " + player("GirlFigure", "GirlSee") + ",\n" +
    box("Screams", 10,
        R"({"type": "ScreamSound", "femaleLjud": "sounds/female.wav", "catLjud": "sounds/cat.wav",
            "female": "Woman", "cat": "Cat"})") +
    R"(, {"name": "Woman"}, {"name": "Cat"})";

// In slot order from 0 to 10. Girl and Screams belong here although the player does not set them
// off, because a wrong tag must leave them quiet too.
const char* kTriggers[] = {"Dator",    "FaceScare", "Hink", "Tavla", "Scream", "Bang",
                           "CrawlMan", "Destroyer", "Slam", "Girl",  "Screams"};
// What the scares act on. FaceScare/Face is a path to a child of the prefab, while the rest are
// top-level names.
const char* kOthers[] = {"Screen",   "FaceScare/Face", "Bucket", "PaintingHead",
                         "Crawler",  "Roamer",         "Doomed", "SlamDoor",
                         "PeekHead", "GirlFigure",     "Woman",  "Cat"};

struct Scares : eventstest::Stage {
    Scares() : Stage(kScares) {}
    bool exists(const char* name) const { return at(name) != nullptr; }
    // False when the holder is gone. A holder that still exists must have an Animation.
    bool playing(const char* holder, const char* clip) const {
        auto* o = at(holder);
        return o && o->getComponent<Animation>()->isPlaying(clip);
    }
    // The body is out again at once, so any wait inside a scare runs with nobody in its box, and
    // the next visit is a new entry.
    double visit(GameObject& body, const char* trigger) {
        const double t = enter(body, trigger);
        leave(body);
        return t;
    }
};

}  // namespace

TEST(Scares, BodiesWithAnyOtherTagSetNothingOff) {
    Scares s;
    ASSERT_TRUE(s.loaded());
    // Tags that differ only in letter case, the empty tag, and the tags other scares expect.
    for (const char* tag :
         {"player", "PLAYER", "Untagged", "Girlhang", "FemaleTrigger", "catTrigger"}) {
        // Six tags on eleven boxes make 66 entries, and none of them may cause anything. Girlhang
        // counts as wrong because the girl answers to girlhang, so matching must respect letter
        // case.
        s.visitor->setTag(tag);
        for (const char* trigger : kTriggers) EXPECT_GE(s.visit(*s.visitor, trigger), 0) << trigger;
    }
    // Three seconds outlasts the 2.0 s after which the scream's trigger and the girl's figure are
    // removed, so a delayed clean-up would show as well.
    s.rt.runFor(3);
    EXPECT_TRUE(Audio::current()->playLog().empty());
    for (const char* name : kTriggers) EXPECT_TRUE(s.exists(name)) << name;
    for (const char* name : kOthers) EXPECT_TRUE(s.exists(name)) << name;
    // Existing is not enough for these three: a scare would switch the face and Crawler on and
    // Roamer off without removing them.
    EXPECT_FALSE(s.at("FaceScare/Face")->activeSelf());
    EXPECT_FALSE(s.at("Crawler")->activeSelf());
    EXPECT_TRUE(s.at("Roamer")->activeSelf());
    EXPECT_FALSE(s.at("Scream")->getComponent<game::SoundTriggerScream>()->soundOn);
    // No main texture means that neither the face nor the black picture was put on the screen.
    EXPECT_FALSE(s.at("Screen")->getComponent<MeshRenderer>()->material().mainTexture);
}

TEST(Scares, ThePlayerSetsEachOffOnceAndMostOfThemGoAway) {
    Scares s;
    ASSERT_TRUE(s.loaded());
    // Girl and Screams are passed over because they react to bodies with other tags, which have a
    // test of their own.
    for (const char* trigger : kTriggers)
        if (std::string(trigger) != "Girl" && std::string(trigger) != "Screams") {
            EXPECT_GE(s.visit(*s.player, trigger), 0) << trigger;
        }
    // Asked before more time is run, because PaintingHead is removed during the 2.5 s that follow
    // and its clip could then no longer be queried.
    EXPECT_TRUE(s.playing("Bucket", "FlyingHink"));
    EXPECT_TRUE(s.playing("PaintingHead", "HeadTavla"));
    EXPECT_TRUE(s.playing("SlamDoor", "DoorSlam"));
    EXPECT_FALSE(s.at("Roamer")->activeSelf());
    EXPECT_TRUE(s.at("Crawler")->activeSelf());
    // Long enough for the slowest of these scares, the scream, whose trigger goes 2.0 s after its
    // entry.
    s.rt.runFor(2.5);

    struct Row {
        const char* trigger;
        const char* cue;  // "" for none
        bool stays;
    };
    // Dator and Destroyer both remove the object named as their trigger. Dator names itself and so
    // goes, while Destroyer names Doomed and is the one that stays.
    const Row rows[] = {{"Dator", "screenFace", false},
                        {"FaceScare", "faceScare", false},
                        {"Hink", "FlyingHink", false},
                        {"Tavla", "headTavla", false},
                        {"Scream", "vorrelleScream", false},
                        {"Bang", "bangLjud", false},
                        {"CrawlMan", "", false},
                        {"Destroyer", "", true},
                        {"Slam", "slamDoor", false}};
    for (const Row& r : rows) {
        EXPECT_EQ(s.exists(r.trigger), r.stays) << r.trigger;
        if (*r.cue) {
            EXPECT_EQ(s.plays(r.cue), 1) << r.cue;
        }
    }
    // Seven is the number of rows with a cue: nine less CrawlMan and Destroyer. The total rules
    // out sounds that no row lists, so a new row with a cue must raise it here and at the end of
    // the test.
    EXPECT_EQ(Audio::current()->playLog().size(), 7u);
    for (const char* gone : {"Doomed", "PeekHead", "PaintingHead"})
        EXPECT_FALSE(s.exists(gone)) << gone;
    for (const char* kept : {"Bucket", "SlamDoor", "Screen", "Crawler"})
        EXPECT_TRUE(s.exists(kept)) << kept;

    // Everything that is left lets the player pass.
    EXPECT_GE(s.visit(*s.player, "Destroyer"), 0);
    // Doomed is already gone, so the second entry into Destroyer finds nothing to remove and must
    // get by without it.
    s.rt.runFor(1);
    EXPECT_EQ(Audio::current()->playLog().size(), 7u);
}

TEST(Scares, TheComputerScreenShowsTheFaceThenFlickersDarkOnItsOwnMaterial) {
    Scares s;
    ASSERT_TRUE(s.loaded());
    // Loaded from the same path as the scene gives the script, so that it can be compared directly
    // with what the renderer holds.
    const TextureRef face = Texture::load("textures/vorrelle_face.png");
    auto* screen = s.at("Screen")->getComponent<MeshRenderer>();
    auto* other = s.at("OtherScreen")->getComponent<MeshRenderer>();
    ASSERT_EQ(screen->sharedMaterial(), other->sharedMaterial());  // alike, so shared at first
    // A Ref turns false once its object is destroyed, so the watch can go on testing it after the
    // removal, which a plain pointer would not allow.
    Ref<GameObject> trigger = s.at("Dator");

    const double entry = s.enter(*s.player, "Dator");
    ASSERT_GE(entry, 0);
    EXPECT_TRUE(sameTimes(s.cueTimes("screenFace"), {entry}));
    EXPECT_EQ(screen->material().mainTexture, face);
    // The face is already up when the watch begins, so its three changes read off at 1.0, on at
    // 1.05 and off at 1.1. Black changes at the same times the other way round and is what
    // remains, and the trigger goes with the last switch.
    auto seen = s.watch({{"face", [&] { return screen->material().mainTexture == face; }},
                         {"black",
                          [&] {
                              return screen->material().mainTexture &&
                                     screen->material().mainTexture->name() == "textures/white.png";
                          }},
                         {"trigger", [&] { return static_cast<bool>(trigger); }}},
                        entry, 1.5);
    EXPECT_TRUE(sameTimes(seen["face"], {1.0, 1.05, 1.1}));
    EXPECT_TRUE(sameTimes(seen["black"], {1.0, 1.05, 1.1}));
    EXPECT_TRUE(sameTimes(seen["trigger"], {1.1}));
    // Had the script written to the shared material, the picture would appear here as well.
    EXPECT_FALSE(other->sharedMaterial()->mainTexture);
}

TEST(Scares, TheFaceFlashesForEightHundredthsAndItsSoundComesAsItGoes) {
    Scares s;
    ASSERT_TRUE(s.loaded());
    Ref<GameObject> face = s.at("FaceScare/Face");  // goes with the trigger
    const double entry = s.enter(*s.player, "FaceScare");
    ASSERT_GE(entry, 0);
    EXPECT_TRUE(face->activeSelf());
    EXPECT_EQ(s.plays("faceScare"), 0);
    // The face may be destroyed along with its parent and not merely hidden. Testing the Ref first
    // makes both cases count as not showing and avoids a call on a dead object.
    auto seen = s.watch({{"face", [&] { return face && face->activeSelf(); }},
                         {"trigger", [&] { return s.exists("FaceScare"); }}},
                        entry, 0.5);
    // 0.08 s is the fifth frame at 60 frames per second.
    EXPECT_TRUE(sameTimes(seen["face"], {5 / 60.0}));
    // Frame 4 falls at 0.0667 s, still short of 0.08, and frame 5 at 0.0833 s. watch() times count
    // from the entry while cue times are absolute, hence the added entry in the next check.
    EXPECT_TRUE(sameTimes(seen["trigger"], {5 / 60.0}));
    EXPECT_TRUE(sameTimes(s.cueTimes("faceScare"), {entry + 5 / 60.0}));
}

TEST(Scares, TheScreamPlaysOnceThoughThePlayerComesBackDuringTheWait) {
    Scares s;
    ASSERT_TRUE(s.loaded());
    Ref<GameObject> scream = s.at("Scream");
    const double entry = s.visit(*s.player, "Scream");
    ASSERT_GE(entry, 0);
    s.rt.runFor(0.5);
    // This entry falls about 0.5 s into the wait. If it started the wait afresh, the object would
    // go at about 2.5 and not at 2.0, and the cue would be logged twice.
    EXPECT_GE(s.visit(*s.player, "Scream"), 0);
    EXPECT_TRUE(sameTimes(s.changes([&] { return static_cast<bool>(scream); }, entry, 2.5), {2.0}));
    EXPECT_TRUE(sameTimes(s.cueTimes("vorrelleScream"), {entry}));
}

TEST(Scares, TheHangingGirlAndTheScreamsReactToTheirOwnBodiesOnEveryEntry) {
    Scares s;
    ASSERT_TRUE(s.loaded());
    // The sounds are expected at the trigger boxes themselves, not at the figure, which stands
    // elsewhere.
    const Vec3 girlSpot = s.at("Girl")->transform().position();
    const Vec3 screamSpot = s.at("Screams")->transform().position();
    // Returns the position of each logged play of the clip, in log order, so that one comparison
    // checks both the number of plays and their place.
    auto played = [](const std::string& clip) {
        std::vector<Vec3> at;
        for (const auto& r : Audio::current()->playLog())
            if (r.clip == "sounds/" + clip + ".wav") at.push_back(r.position);
        return at;
    };

    s.visitor->setTag("girlhang");
    const double entry = s.visit(*s.visitor, "Girl");
    ASSERT_GE(entry, 0);
    EXPECT_TRUE(s.playing("GirlFigure", "GirlSee"));
    // The removal falls inside the 2.5 s watched, so the figure is certain to be gone before the
    // next visit.
    EXPECT_TRUE(sameTimes(s.changes([&] { return s.exists("GirlFigure"); }, entry, 2.5), {2.0}));
    EXPECT_GE(s.visit(*s.visitor, "Girl"), 0);  // the figure is gone: only the sound again
    s.rt.runFor(2.5);
    EXPECT_EQ(played("girl"), (std::vector<Vec3>{girlSpot, girlSpot}));
    EXPECT_TRUE(s.exists("Girl"));

    // Both tags use the same box. The female one enters twice, giving two plays against one for
    // the cat, so a mix-up of the two sounds would show in the counts.
    for (const char* tag : {"femaletrigger", "femaletrigger", "cattrigger"}) {
        s.visitor->setTag(tag);
        EXPECT_GE(s.visit(*s.visitor, "Screams"), 0);
    }
    EXPECT_EQ(played("female"), (std::vector<Vec3>{screamSpot, screamSpot}));
    EXPECT_EQ(played("cat"), (std::vector<Vec3>{screamSpot}));
    // No further time is run after the visits, so Woman and Cat must go as part of the entries and
    // not after a long delay.
    EXPECT_FALSE(s.exists("Woman"));
    EXPECT_FALSE(s.exists("Cat"));
    EXPECT_TRUE(s.exists("Screams"));
}

TEST(Scares, StartingScaresActOnTheirOwn) {
    const std::string objects = R"(
      {"name": "Head", "components": [{"type": "DestroyHead"}]},
      {"name": "Glimpse", "components": [{"type": "disableScript"}]},
      {"name": "Rope", "components": [{"type": "Animation", "clips": ["anims/Gunga.json"],
                                       "playAutomatically": false}, {"type": "PlayGirlHangRope"}]})";
    // There is no box and no body here: these components act from their own start, so the times
    // below count from the first frame and not from an entry.
    eventstest::Stage s(objects);
    ASSERT_TRUE(s.loaded());
    const double started = Time::time();  // the first frame, in which they started
    // Automatic play is off for Rope, so the clip can be running only because PlayGirlHangRope
    // started it.
    EXPECT_TRUE(s.at("Rope")->getComponent<Animation>()->isPlaying("Gunga"));
    // Head is tested for null because it is removed, whereas Glimpse is used directly at each
    // sample and so must still exist after it is switched off. Six seconds leaves room after the
    // later change at 5.0.
    auto seen = s.watch({{"head", [&] { return s.at("Head") != nullptr; }},
                         {"glimpse", [&] { return s.at("Glimpse")->activeSelf(); }}},
                        started, 6);
    EXPECT_TRUE(sameTimes(seen["head"], {5.0}));
    EXPECT_TRUE(sameTimes(seen["glimpse"], {4.0}));
    EXPECT_TRUE(s.at("Rope"));
}
