// The family vault's staged pieces, each fired where it stands in the real scene: the player is
// set down inside each trigger volume in turn (Vorrelle held back), and the test checks what a
// player would hear and see happen there. Then the flying head: one strike costs 50 and hands
// control back, and two strikes from full health kill, with the menu 10 seconds after death.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/anim/Animation.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/health/HeartBeat.h"
#include "game/health/PlayerHealth.h"
#include "game/health/SceneLoseEffect.h"
#include "game/monster/NPCMovement.h"
#include "game/player/FPSControllerNEW.h"
#include "game/state/BetweenScenesValues.h"
#include "game/world/CountKey.h"

using namespace engine;

namespace {

constexpr float kUpper = -3.05f, kLower = -6.74f;

struct Vault : ::testing::Test {
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());
    std::unique_ptr<Runtime> rt;
    GameObject* player = nullptr;
    game::PlayerHealth* health = nullptr;

    void SetUp() override {
        RuntimeOptions o;
        o.seeded = true;
        o.seed = 7;
        rt = std::make_unique<Runtime>(o);
        ASSERT_TRUE(rt->loadScene("Level3"));
        player = w().findPath("Player");
        health = player->getComponent<game::PlayerHealth>();
        ASSERT_TRUE(health);
    }
    void TearDown() override {
        game::BetweenScenesValues::choose(game::BetweenScenesValues::Difficulty::None);
    }
    World& w() { return rt->world(); }
    GameObject* at(const std::string& path) { return w().findPath(path); }
    void set(const std::string& assignment) {
        std::string error;
        ASSERT_TRUE(setFieldByPath(w(), assignment, error)) << error;
    }
    // She stays where she is and sees no one.
    void holdVorrelle() {
        for (const char* f : {"moveSpeed=0", "minimumRange=0", "middleRange=0", "maximumRange=0",
                              "youAreDead=true"})
            set(std::string("Vorrelle.NPCMovement.") + f);
    }
    void run(double seconds) { rt->runFor(seconds); }
    // The player stands on a floor at (x, z), facing `yaw`, for a few frames.
    void standAt(float x, float floor, float z, float yaw = 0) {
        player->transform().setPosition({x, floor + 1.0f, z});
        player->transform().setEulerAngles({0, yaw, 0});
        w().module<Physics>()->syncTransforms();
        run(0.1);
    }
    // Out of every volume: a spot of the gallery where nothing stands.
    void stepAway() { standAt(14.5f, kUpper, -4.5f); }
    int plays(const std::string& sound) const {
        int n = 0;
        for (const PlayRecord& r : Audio::current()->playLog())
            if (r.clip == "sounds/" + sound + ".wav") ++n;
        return n;
    }
    bool gone(const std::string& path) { return at(path) == nullptr; }
    float heartPitch() { return at("Player/Heart")->getComponent<game::HeartBeat>()->pitch; }
    // The one variant a placement kept.
    GameObject* kept(const std::string& group) {
        GameObject* only = nullptr;
        for (GameObject* c : at(group)->children())
            if (c->activeSelf()) {
                EXPECT_EQ(only, nullptr) << group << " keeps two variants";
                only = c;
            }
        EXPECT_NE(only, nullptr) << group << " keeps none";
        return only;
    }
};

}  // namespace

TEST_F(Vault, EveryStagedPieceFiresWhereItStands) {
    holdVorrelle();
    run(4.5);
    // The first whisper is heard at the start and its source switched off four seconds on.
    EXPECT_EQ(plays("whisper"), 1);
    EXPECT_FALSE(at("Staged/FirstWhisper")->activeSelf());

    struct Piece {
        const char* name;
        float x, floor, z;
        const char* sound;    // the cue heard on entering
        const char* removed;  // what is gone once the piece has run
        double after;         // seconds after the entry
        bool seen;            // she is seen: the heartbeat rises
    } pieces[] = {
        {"arm from a niche", 25.2f, kUpper, -4.5f, "bang", "Staged/NicheArm", 1.1, true},
        {"scream by the chapel", 15.5f, kUpper, -7.5f, "scream", "Staged/ChapelScream", 2.1, false},
        {"head in the portrait", 38.5f, kUpper, -2.6f, "bang", "Staged/PortraitMount/PortraitHead",
         2.1, false},
        {"book off the shelf", 38.5f, kUpper, -15.5f, "wind_howl", "Staged/LibraryBookTrigger", 0.1,
         false},
        {"walk past the stair foot", 48.0f, -5.6f, -10.5f, "step_wood_2", "Staged/StairWalker", 2.1,
         true},
        {"figure at the embalmer's door", 38.5f, kLower, -11.8f, "whisper", "Staged/DoorwayTrigger",
         0.1, true},
        {"niche door slams", 33.5f, kLower, -15.0f, "slam", "Staged/NicheHead", 0.1, false},
        {"face in the nursery mirror", 39.5f, kLower, -19.3f, "sighting_far",
         "Staged/MirrorTrigger", 1.2, false},
        {"girl across the well turns", 26.5f, kLower, -18.7f, "laugh_girl", "Staged/WellGirl", 0.5,
         true},
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.name);
        ASSERT_FALSE(gone(p.removed)) << "already gone before the entry";
        const int before = plays(p.sound);
        const float pitch = heartPitch();
        standAt(p.x, p.floor, p.z);
        EXPECT_EQ(plays(p.sound), before + 1);
        run(p.after);
        EXPECT_TRUE(gone(p.removed));
        if (p.seen) {
            EXPECT_NEAR(heartPitch(), pitch + 0.3f, 0.03f);
        }
        stepAway();
    }
    // What each looked like on the way.
    EXPECT_FALSE(at("Staged/DoorwayFigure/Figure")->activeSelf()) << "she backed through the door";
    EXPECT_NEAR(at("Staged/NicheDoorMount/NicheDoor")->transform().localEulerAngles().y, 0, 1)
        << "the niche door stands shut";
    EXPECT_TRUE(at("Screens/Overlay/ScareFace") && !at("Screens/Overlay/ScareFace")->activeSelf());

    // A bang in the walls at one of its three places; at the stair foot the others are swept
    // away, so a player coming back up does not meet a second.
    GameObject* bang = kept("Staged/Bangs");
    ASSERT_TRUE(bang);
    const Vec3 b = bang->transform().position();
    const std::string bangName = bang->name();  // the bang destroys itself when it fires
    const int bangs = plays("bang");
    standAt(b.x, b.y - 1.0f, b.z);
    EXPECT_EQ(plays("bang"), bangs + 1);
    EXPECT_TRUE(gone("Staged/Bangs/" + bangName));
    standAt(48.0f, kLower, -15.8f);
    EXPECT_TRUE(gone("Staged/Bangs"));

    // The floor switches at either end of the deep stair.
    auto* npc = at("Vorrelle")->getComponent<game::NPCMovement>();
    standAt(48.0f, kUpper, -1.5f);
    EXPECT_FLOAT_EQ(npc->teleportPositionY, -2.152f);
    standAt(48.0f, kLower, -14.6f);
    EXPECT_FLOAT_EQ(npc->teleportPositionY, -5.836f);

    // The hanging girl swings in the well; each swing creaks at the end of its arc, and the
    // first finds her face with a pale light.
    stepAway();
    const int creaks = plays("wardrobe_open");
    run(8.5);
    EXPECT_GE(plays("wardrobe_open"), creaks + 2);
    EXPECT_TRUE(gone("Staged/GirlLight"));

    // Her face flashes up where the draw put it, heard as it goes.
    GameObject* faceVariant = kept("Staged/Faces");
    ASSERT_TRUE(faceVariant);
    const Vec3 f = faceVariant->transform().position();
    const int stings = plays("death_sting");
    const std::string faceName = faceVariant->name();
    standAt(f.x, f.y, f.z);
    run(0.1);
    EXPECT_EQ(plays("death_sting"), stings + 1);
    EXPECT_TRUE(gone("Staged/Faces/" + faceName));
    stepAway();

    // One of three heads rises where the player walks, and sinks again after three seconds.
    GameObject* rising = kept("Staged/RisingHeads");
    ASSERT_TRUE(rising);
    GameObject* head = rising->findChild("Mount/Head");
    GameObject* headTrigger = rising->findChild("Trigger");
    ASSERT_TRUE(head && headTrigger);
    const Vec3 h = headTrigger->transform().position();
    standAt(h.x, h.y - 1.0f, h.z);
    EXPECT_TRUE(head->activeSelf());
    EXPECT_TRUE(head->getComponent<Animation>()->isPlaying("VorrelleHeadAnim2"));
    run(3.1);
    EXPECT_FALSE(head->activeSelf());
    EXPECT_FALSE(headTrigger->activeSelf());
    stepAway();

    // The gate: its message while the player stands before it, gone when the player leaves.
    standAt(23.0f, kLower, -15.5f);
    EXPECT_TRUE(at("LevelHud/Messages/GateLocked")->activeSelf());
    standAt(26.5f, kLower, -15.5f);
    EXPECT_FALSE(at("LevelHud/Messages/GateLocked")->activeSelf());
    // Lifting the crypt key, wherever the draw put it, winds the gate up and away.
    GameObject* cryptKey = kept("CryptKeys");
    ASSERT_TRUE(cryptKey);
    const Vec3 k = cryptKey->findChild("Key")->transform().position();
    auto* keys = at("LevelHud/Keys/Digit")->getComponent<game::CountKey>();
    const int held = keys->keys;
    standAt(k.x, kLower, k.z);
    EXPECT_EQ(keys->keys, held + 1);
    EXPECT_EQ(plays("chain_winch"), 1);
    EXPECT_FALSE(gone("CryptGate/Gate")) << "the gate rises before it goes";
    run(3.3);
    EXPECT_TRUE(gone("CryptGate/Gate"));

    // Past the gate she crawls out between the sarcophagi and screams as she reaches the dark by
    // the tomb door; what crawled is gone.
    const int screams = plays("scream");
    standAt(19.5f, kLower, -15.0f, -90);
    GameObject* crawl = at("Staged/CryptCrawlPath/CryptCrawl");
    ASSERT_TRUE(crawl);
    EXPECT_TRUE(crawl->activeSelf());
    run(1.9);
    EXPECT_EQ(plays("scream"), screams + 1);
    EXPECT_TRUE(gone("Staged/CryptCrawlPath/CryptCrawl"));
    EXPECT_TRUE(gone("Staged/CryptCrawlTrigger"));

    // Her body falling down the well is sent back to her rectangle.
    set("Vorrelle.NPCMovement.youAreDead=false");
    GameObject* v = at("Vorrelle");
    v->transform().setPosition({26.0f, -8.0f, -23.0f});
    w().module<Physics>()->syncTransforms();
    run(0.5);
    const Vec3 p = v->transform().position();
    EXPECT_GT(p.x, 33.0f);
    EXPECT_LT(p.x, 45.0f);
    EXPECT_GT(p.z, -12.3f);
    EXPECT_LT(p.z, -1.7f);
    EXPECT_NEAR(p.y, -5.836f, 0.3f);
}

TEST_F(Vault, TheNurseryHeadStrikesForFiftyAndHandsControlBack) {
    holdVorrelle();
    run(4.5);
    // The player opens the nursery wardrobe the way that frees her head, standing before it.
    standAt(38.0f, kLower, -24.5f, -90);
    auto* walk = player->getComponent<game::FPSControllerNEW>();
    ASSERT_TRUE(walk->enabled());
    at("WardrobeNursery/Hinge")->getComponent<Animation>()->play("openV");
    const double opened = Time::time();
    ASSERT_TRUE(rt->runUntil([&] { return health->health < 100; }, 2.0)) << "the head missed";
    EXPECT_NEAR(Time::time() - opened, 0.5 + 0.3, 0.3) << "out half a second after the door";
    EXPECT_FLOAT_EQ(health->health, 50);
    EXPECT_FLOAT_EQ(health->Tempohealth, 50);
    EXPECT_EQ(plays("scream"), 1);  // her head leaving the wardrobe
    EXPECT_EQ(plays("hit"), 1);
    EXPECT_FALSE(walk->enabled());
    EXPECT_TRUE(at("Player/Head/HeadBob")->getComponent<Animation>()->isPlaying("PlayerFall"));
    const double struck = Time::time();
    run(0.35);
    EXPECT_GT(at("HitScreen/Flash")->getComponent<Image>()->drawnAlpha(), 0.9f);
    run(1.0);
    EXPECT_EQ(plays("fall"), 1);
    ASSERT_TRUE(rt->runUntil([&] { return walk->enabled(); }, 9.0));
    EXPECT_NEAR(Time::time() - struck, 8.0, 0.05);
    EXPECT_TRUE(at("Player/PlayerUI/Joystick")->activeSelf());
    EXPECT_FALSE(health->deadPlayer);
    run(3.0);
    EXPECT_TRUE(gone("NurseryHead/Head")) << "the head is taken away five seconds after it flew";
}

TEST_F(Vault, TwoStrikesFromFullHealthKillAndTheMenuFollowsTenSecondsAfterDeath) {
    holdVorrelle();
    run(4.5);
    LogCapture log;
    // Two flying heads through the player, a second apart.
    standAt(38.0f, kLower, -24.5f, -90);
    at("WardrobeNursery/Hinge")->getComponent<Animation>()->play("openV");
    ASSERT_TRUE(rt->runUntil([&] { return health->health < 100; }, 2.0));
    run(1.0);
    GameObject& second = w().createObject("SecondHead");
    second.setTag("flyHead");
    second.addComponent<SphereCollider>().isTrigger = true;
    second.transform().setPosition({36.0f, kLower + 1.6f, -24.5f});
    w().module<Physics>()->syncTransforms();
    for (int i = 0; i < 40 && !health->deadPlayer; ++i) {
        second.transform().setPosition({36.0f + 0.1f * i, kLower + 1.6f, -24.5f});
        rt->step();
    }
    ASSERT_TRUE(health->deadPlayer);
    const double death = Time::time();
    EXPECT_LE(health->health, 0);

    // The lose screen plays in front of the dead player's eyes: she rushes out of the noise,
    // the noise bleeds red and collapses, and the buttons come last.
    GameObject* lose = at("Player/Head/HeadBob/Main Camera/LoseScreen");
    ASSERT_TRUE(lose && lose->activeSelf());
    auto* effect = lose->getComponent<game::SceneLoseEffect>();
    ASSERT_TRUE(effect);
    rt->step();  // it starts with its first frame
    EXPECT_EQ(effect->currState, game::loseMenuState::EnemyAppear);
    auto* quit =
        at("Player/Head/HeadBob/Main Camera/LoseScreen/BtnQuit")->getComponent<MeshRenderer>();
    EXPECT_FALSE(quit->enabled());
    run(6.0);
    EXPECT_EQ(effect->currState, game::loseMenuState::WaitingForInput);
    EXPECT_TRUE(quit->enabled());
    EXPECT_TRUE(at("Screens/Death/GameOver")->activeSelf());

    ASSERT_TRUE(rt->runUntil([&] { return log.containsInfo("scene Menu loaded"); }, 5.0));
    EXPECT_NEAR(Time::time() - death, 10.0, 0.05);
    EXPECT_EQ(w().sceneName(), "Menu");
}
