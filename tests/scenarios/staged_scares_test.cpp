// Level2's staged horror where it stands: the player's own body is walked through each piece in
// the order of the route, and each must play its sound and change what it changes. The crawl
// attack is met twice, once walking on into her and once turning back; the failing light gives
// back the level's own darkness. The pieces drawn at random differ between seeds and repeat
// with the same seed.
#include <gtest/gtest.h>

#include <set>

#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/anim/Animation.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/events/RandomTriggerPlace.h"
#include "game/events/RandomVorrelleFly.h"
#include "game/health/PlayerHealth.h"
#include "game/player/FPSControllerNEW.h"
#include "game/world/FlashlightOff.h"

using namespace engine;

namespace {

constexpr float kUpper = -3.05f, kLower = -6.74f;

struct Prison {
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());
    Runtime rt;
    World& w = rt.world();
    GameObject* player = nullptr;
    CharacterController* body = nullptr;

    static RuntimeOptions seeded(std::uint64_t seed) {
        RuntimeOptions o;
        o.seeded = true;
        o.seed = seed;
        return o;
    }
    explicit Prison(std::uint64_t seed = 3, const std::string& scene = "Level2")
        : rt(seeded(seed)) {
        if (!rt.loadScene(scene)) return;
        player = w.findPath("Player");
        body = player->getComponent<CharacterController>();
        // She is left switched on but held where she stands, so that only the pieces move her.
        std::string error;
        for (const char* f : {"moveSpeed=0", "teleportRepeating=100000", "minimumRange=0",
                              "middleRange=0", "maximumRange=0"})
            EXPECT_TRUE(setFieldByPath(w, std::string("Vorrelle.NPCMovement.") + f, error));
        player->getComponent<game::FPSControllerNEW>()->setEnabled(false);
        rt.runFor(1.0);
    }
    bool ok() const { return body != nullptr; }
    GameObject* at(const std::string& path) const { return w.findPath(path); }
    bool shown(const std::string& path) const {
        GameObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    Vec3 position() const { return player->transform().position(); }
    // Puts the player's feet on a spot.
    void place(float x, float floor, float z) {
        player->transform().setPosition({x, floor + 1.0f, z});
        w.module<Physics>()->syncTransforms();
        rt.runFor(0.2);
    }
    // Walks the body at a player's pace to a point of the floor it stands on.
    bool walkTo(float x, float z, double seconds = 8) {
        for (int i = 0; i < std::lround(seconds * 60); ++i) {
            Vec3 d = Vec3(x, 0, z) - position();
            d.y = 0;
            if (glm::length(d) < 0.2f) return true;
            rt.step();
            body->move((glm::normalize(d) * 3.0f + Vec3(0, -9.81f, 0)) * Time::deltaTime());
        }
        return false;
    }
    // When each sound was played since `from`, by its asset name.
    std::vector<double> played(const std::string& sound, double from) const {
        std::vector<double> out;
        for (const auto& r : Audio::current()->playLog())
            if (r.clip == "sounds/" + sound + ".wav" && r.time >= from - 1e-9)
                out.push_back(r.time);
        return out;
    }
    std::string field(const std::string& path) const {
        std::string v;
        EXPECT_TRUE(readFieldByPath(w, path, v)) << v;
        return v;
    }
    float yawOf(const std::string& path) const {
        return at(path)->transform().localEulerAngles().y;
    }
    bool walking() const { return player->getComponent<game::FPSControllerNEW>()->enabled(); }
    void openDoor(const std::string& door) {
        at("Doors/" + door + "/Hinge")->getComponent<Animation>()->play("openDoor");
        rt.runFor(1.6);
    }
};

// Both switches of one draw: the pipe knock's place and the head behind the bars.
std::pair<int, int> draws(std::uint64_t seed) {
    Prison p(seed);
    EXPECT_TRUE(p.ok());
    if (!p.ok()) return {0, 0};
    auto* knock = p.at("Staged/PipeKnocks")->getComponent<game::RandomTriggerPlace>();
    auto* head = p.at("Staged/HeadChoice")->getComponent<game::RandomVorrelleFly>();
    int active = 0;
    for (int i = 1; i <= 3; ++i) {
        active += p.shown("Staged/PipeKnocks/Knock" + std::to_string(i));
        EXPECT_EQ(p.shown("Staged/PipeKnocks/Knock" + std::to_string(i)), knock->number == i);
        EXPECT_EQ(p.shown("Staged/HeadSetUp" + std::to_string(i)), head->number == i);
    }
    EXPECT_EQ(active, 1);
    return {knock->number, head->number};
}

}  // namespace

TEST(Level2Staged, EveryPieceFiresWhereItStandsAlongTheRoute) {
    Prison p;
    ASSERT_TRUE(p.ok());
    const float levelAmbient = RenderSettings::ambientColor().g;

    // The cell block hall: the head behind the bars that the draw left in place.
    const int head = p.at("Staged/HeadChoice")->getComponent<game::RandomVorrelleFly>()->number;
    const std::string setUp = "Staged/HeadSetUp" + std::to_string(head);
    const float x = p.at(setUp + "/Trigger")->transform().position().x;
    p.place(x - 2.5f, kUpper, -10.5f);
    double t = Time::time();
    ASSERT_TRUE(p.walkTo(x + 1.5f, -10.5f));
    EXPECT_TRUE(p.shown(setUp + "/Head" + std::to_string(head)));
    EXPECT_EQ(p.played("whisper", t).size(), 1u);
    p.rt.runFor(3.2);
    EXPECT_FALSE(p.shown(setUp)) << "the head is gone after three seconds";

    // Further down the hall the open cell door slams.
    p.place(33.0f, kUpper, -10.5f);
    t = Time::time();
    ASSERT_TRUE(p.walkTo(38.0f, -10.5f));
    p.rt.runFor(0.6);
    EXPECT_EQ(p.played("metal_door_slam", t).size(), 1u);
    EXPECT_NEAR(p.yawOf("SlamDoor/Hinge"), 0, 1);
    EXPECT_EQ(p.at("Staged/CellDoorSlam"), nullptr);

    // The archive is safe: she is off inside it and back when the player leaves; its radio
    // switches on to her face and falls back to static.
    p.openDoor("DoorArchive");
    p.place(38.5f, kUpper, -9.5f);
    ASSERT_TRUE(p.walkTo(43.0f, -9.5f));
    EXPECT_FALSE(p.shown("Vorrelle"));
    t = Time::time();
    ASSERT_TRUE(p.walkTo(45.0f, -6.0f));
    EXPECT_EQ(p.played("radio_on", t).size(), 1u);
    auto screen = [&] {
        const auto& image =
            p.at("Props/ArchiveMonitor")->getComponent<MeshRenderer>()->material().mainTexture;
        return image ? image->name() : std::string("none");
    };
    EXPECT_EQ(screen(), "textures/vorrelle_face.png");
    p.rt.runFor(1.2);
    EXPECT_EQ(screen(), "textures/noise.png");
    ASSERT_TRUE(p.walkTo(43.0f, -9.5f));
    ASSERT_TRUE(p.walkTo(38.5f, -9.5f));
    EXPECT_TRUE(p.shown("Vorrelle"));

    // At the head of the stairs a scream comes up from below, and the floor switches follow
    // the player down: she is sent to the storey the player has come to, still hunting.
    p.place(39.0f, kUpper, -12.5f);
    t = Time::time();
    ASSERT_TRUE(p.walkTo(42.0f, -12.5f));
    EXPECT_EQ(p.played("scream", t).size(), 1u);
    EXPECT_EQ(std::stof(p.field("Vorrelle.NPCMovement.teleportPositionY")), -2.152f);
    p.place(41.5f, kLower, -23.5f);
    ASSERT_TRUE(p.walkTo(42.0f, -21.8f));
    EXPECT_EQ(std::stof(p.field("Vorrelle.NPCMovement.teleportPositionY")), -5.836f);
    EXPECT_TRUE(p.shown("Vorrelle"));
    EXPECT_LT(p.at("Vorrelle")->transform().position().y, kUpper);

    // The pipes knock at the place drawn for them.
    const int knock = p.at("Staged/PipeKnocks")->getComponent<game::RandomTriggerPlace>()->number;
    const float kx =
        p.at("Staged/PipeKnocks/Knock" + std::to_string(knock))->transform().position().x;
    p.place(kx - 2.0f, kLower, -10.5f);
    t = Time::time();
    ASSERT_TRUE(p.walkTo(kx + 1.5f, -10.5f));
    EXPECT_EQ(p.played("pipe_knock", t).size(), 1u);

    // In the showers a bucket flies off the bench at the door.
    p.openDoor("DoorShowers");
    p.place(15.5f, kLower, -11.5f);
    const Vec3 bucket = p.at("Props/ShowerBucket")->transform().position();
    t = Time::time();
    ASSERT_TRUE(p.walkTo(15.5f, -15.5f));
    p.rt.runFor(1.3);
    EXPECT_EQ(p.played("wind_howl", t).size(), 1u);
    EXPECT_GT(glm::length(p.at("Props/ShowerBucket")->transform().position() - bucket), 3.0f);

    // In solitary her face flashes up, and the sting comes as it goes.
    p.openDoor("DoorSolitary");
    p.place(11.5f, kLower, -10.5f);
    t = Time::time();
    bool faceSeen = false;
    for (int i = 0; i < 120 && !faceSeen; ++i) {
        p.walkTo(6.0f, -11.0f, 1.0 / 60);
        faceSeen = p.shown("Staged/SolitaryFace/Face");
    }
    EXPECT_TRUE(faceSeen);
    p.rt.runFor(0.2);
    EXPECT_EQ(p.played("death_sting", t).size(), 1u);
    EXPECT_EQ(p.at("Staged/SolitaryFace"), nullptr);

    // In the pump room the light fails: black, her breath, her face, and then the level's own
    // darkness, not a white light over everything.
    p.openDoor("DoorPumps");
    p.at("Staged/PumpsLightsOut")->getComponent<game::FlashlightOff>()->number = 1;
    p.place(30.5f, kLower, -12.5f);
    t = Time::time();
    ASSERT_TRUE(p.walkTo(30.5f, -15.5f));
    EXPECT_FALSE(p.walking());
    // The player cannot turn from her while it lasts, so she is stopped.
    EXPECT_FALSE(p.shown("Vorrelle"));
    p.rt.runFor(1.3);
    EXPECT_EQ(RenderSettings::ambientColor().g, 0.0f);
    EXPECT_EQ(p.played("light_buzz", t).size(), 1u);
    EXPECT_EQ(p.played("breath", t).size(), 1u);
    p.rt.runFor(4.3);
    EXPECT_TRUE(p.shown("Staged/PumpsLightsOut/Face"));
    EXPECT_FLOAT_EQ(RenderSettings::ambientColor().g, levelAmbient);
    p.rt.runFor(4.0);
    EXPECT_TRUE(p.walking());
    EXPECT_EQ(p.at("Staged/PumpsLightsOut"), nullptr);
    EXPECT_FLOAT_EQ(RenderSettings::ambientColor().g, levelAmbient);
    EXPECT_FALSE(p.shown("Vorrelle"));
    // She hunts again from the pump room's door on. (The controls coming back for the first
    // time since this test took them puts the player at the spawn: back to the room.)
    p.place(30.5f, kLower, -14.0f);
    EXPECT_FALSE(p.shown("Vorrelle"));
    ASSERT_TRUE(p.walkTo(30.5f, -12.5f));
    EXPECT_TRUE(p.shown("Vorrelle"));
}

TEST(Level2Staged, TheCrawlAttackCatchesWhoWalksOnAndLetsGoWhoTurnsBack) {
    for (bool walkOn : {true, false}) {
        SCOPED_TRACE(walkOn ? "walking on" : "turning back");
        Prison p;
        ASSERT_TRUE(p.ok());
        auto* health = p.player->getComponent<game::PlayerHealth>();
        const float before = health->health;
        p.place(45.5f, kLower, -24.0f);
        const double t = Time::time();
        ASSERT_TRUE(p.walkTo(45.5f, -20.0f));
        EXPECT_FALSE(p.shown("Vorrelle")) << "the roaming Vorrelle gives the stage to her";
        EXPECT_TRUE(p.shown("Staged/CrawlAttack/Crawler"));
        EXPECT_EQ(p.played("breath", t).size(), 1u);
        double caught = -1;
        for (int i = 0; i < 8 * 60 && caught < 0; ++i) {
            // One frame of walking on, or back the way the player came; standing once there.
            if (p.walkTo(45.5f, walkOn ? -14.0f : -26.0f, 1.0 / 60)) p.rt.step();
            if (p.shown("Level2Screens/Crawl/Face")) caught = Time::time();
        }
        if (walkOn) {
            ASSERT_GT(caught, 0) << "she never reached the player";
            EXPECT_LT(caught - t, 7.0);
            EXPECT_EQ(p.played("laugh_girl", t).size(), 1u);
            EXPECT_FALSE(p.walking());
            ASSERT_TRUE(p.rt.runUntil([&] { return p.walking(); }, 4.5));
            EXPECT_NEAR(Time::time() - caught, 4.0, 0.05);
            EXPECT_FALSE(p.shown("Level2Screens/Crawl/Face"));
            EXPECT_TRUE(p.shown("Vorrelle"));
            EXPECT_EQ(health->health, before) << "the crawl attack takes no health";
        } else {
            EXPECT_LT(caught, 0) << "she caught a player who turned back";
            EXPECT_TRUE(p.shown("Vorrelle")) << "the roaming Vorrelle is back after seven seconds";
            EXPECT_TRUE(p.played("laugh_girl", t).empty());
        }
    }
}

TEST(Level2Staged, TheRandomSetUpsDifferBetweenSeedsAndRepeatWithOne) {
    std::set<std::pair<int, int>> seen;
    for (std::uint64_t seed : {1, 2, 3, 4, 5, 6}) seen.insert(draws(seed));
    EXPECT_GE(seen.size(), 2u);
    EXPECT_EQ(draws(4), draws(4));
}

// The first cellar's scares along its route: a bang behind the locked room, a bucket thrown in
// the washroom, a scream from behind the final door, and a face in one of three rooms.
TEST(Level1Staged, ItsScaresFireWhereTheyStand) {
    Prison p(7, "Level1");
    ASSERT_TRUE(p.ok());
    struct Walk {
        const char* what;
        Vec3 from;
        Vec2 to;
        const char* sound;
        const char* gone;
    } walks[] = {
        {"bang", {26.0f, kUpper, -6.0f}, {29.0f, -6.0f}, "bang", "Scares/LockedRoomBang"},
        {"bucket", {24.0f, kUpper, -5.5f}, {24.0f, -2.6f}, "wind_howl", "Scares/WashroomBucket"},
        {"scream", {20.0f, kUpper, -14.5f}, {20.0f, -17.3f}, "scream", nullptr},
    };
    const Vec3 bucket = p.at("Props/BucketWashroom")->transform().position();
    p.at("Doors/DoorWashroom/Hinge")->getComponent<Animation>()->play("openDoor");
    p.rt.runFor(1.6);
    for (const Walk& walk : walks) {
        SCOPED_TRACE(walk.what);
        p.place(walk.from.x, walk.from.y, walk.from.z);
        const double t = Time::time();
        ASSERT_TRUE(p.walkTo(walk.to.x, walk.to.y));
        p.rt.runFor(2.5);
        EXPECT_EQ(p.played(walk.sound, t).size(), 1u);
        if (walk.gone) {
            EXPECT_EQ(p.at(walk.gone), nullptr);
        }
    }
    EXPECT_GT(glm::length(p.at("Props/BucketWashroom")->transform().position() - bucket), 2.0f);

    // One face of three is left in place; walking into it flashes it with its sting.
    const char* rooms[] = {"Storage", "Study", "SteelRoom"};
    int kept = 0;
    std::string face;
    for (const char* room : rooms)
        if (p.shown(std::string("Scares/Faces/") + room)) ++kept, face = room;
    ASSERT_EQ(kept, 1);
    for (const char* door : {"DoorStorage", "DoorStudy", "DoorSteel"})
        p.at(std::string("Doors/") + door + "/Hinge")->getComponent<Animation>()->play("openDoor");
    p.rt.runFor(1.6);
    const Vec3 c = p.at("Scares/Faces/" + face)->transform().position();
    p.place(c.x, c.y, c.z - 2.0f);
    const double t = Time::time();
    bool seen = false;
    for (int i = 0; i < 120 && !seen; ++i) {
        if (p.walkTo(c.x, c.z + 0.5f, 1.0 / 60)) p.rt.step();
        seen = p.shown("Scares/Faces/" + face + "/Face");
    }
    EXPECT_TRUE(seen);
    p.rt.runFor(0.3);
    EXPECT_EQ(p.played("death_sting", t).size(), 1u);
}
