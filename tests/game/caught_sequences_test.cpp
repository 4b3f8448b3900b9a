// The caught sequences on the real player rig: the flying head's strike (damage, blood flash,
// controls away for eight seconds, then recovery), two strikes in a row, the end of the crawl
// attack, and the safe-fall volume under the floor.
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/app/AppEvents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "events_fixture.h"
#include "game/health/PlayerHealth.h"
#include "game/health/VorrelleCrawlAttackEnd.h"
#include "game/health/hitByVorrelle.h"
#include "game/monster/NPCMovement.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/NewJoystickScript.h"

using namespace engine;
using eventstest::sameTimes;

namespace {

// A run of scene objects without enclosing brackets or a last comma, so that more can be appended.
// NotAHead differs from FlyHead in the case of its tag, besides its name and place. The flash
// starts with a renderer alpha of 0, and CrawlAttack and Black start inactive, as the sequences
// are expected to show them.
const std::string kCaught = R"(
  {"name": "FlyHead", "tag": "flyHead", "position": [0, 1, 10],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]}]},
  {"name": "NotAHead", "tag": "FlyHead", "position": [8, 1, 10],
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]}]},
  {"name": "HUD", "components": [{"type": "Canvas"}],
   "children": [{"name": "Flash", "components": [{"type": "Image", "color": [1, 0, 0, 1], "canvasRendererAlpha": 0}]},
                {"name": "Blood", "components": [{"type": "Image", "color": [0.6, 0, 0, 1]}]}]},
  {"name": "Options"}, {"name": "Roamer"},
  {"name": "CrawlEnd", "position": [3, 0, 7], "components": [{"type": "VorrelleCrawlAttackEnd",
     "vorrelleCrawlAttack": "CrawlAttack", "blackScreen": "Black", "vorrelleCrawlFace": "CrawlAttack/Face",
     "vorrelle": "Roamer", "stopMovement": "Player", "touchArea": "Player/PlayerUI/LookArea",
     "joystick": "Player/PlayerUI/Joystick", "joystickScript": "Player/PlayerUI/Joystick",
     "optionButton": "Options", "crawlSound": "sounds/crawl.wav", "headBob": "Player/Head/HeadBob"}]},
  {"name": "CrawlAttack", "active": false, "children": [{"name": "Face"}]},
  {"name": "Black", "active": false})";

// The stage with the player's health and strike components added in code and wired to the objects
// of kCaught. If the scene fails to load, the constructor returns early and the pointers stay
// null, so each test asserts loaded() before using them.
struct Caught : eventstest::Stage {
    game::PlayerHealth* health = nullptr;
    game::hitByVorrelle* hit = nullptr;
    Animation* headBob = nullptr;

    // `more`: further scene objects, each after a comma.
    explicit Caught(float drainRate = 0, const std::string& more = "")
        : Stage(kCaught + more, true) {
        if (!loaded()) return;
        headBob = at("Player/Head/HeadBob")->getComponent<Animation>();
        // The strike plays PlayerFall on this animation, so the clip has to be there before the
        // first hit.
        headBob->addClip(AnimationClip::load("anims/PlayerFall.json"));
        health = &player->addComponent<game::PlayerHealth>();
        health->bloodScreenVorrelle = at("HUD/Blood")->getComponent<Image>();
        // Also the rate of recovery, in health per second: at 0 the player never heals.
        health->healthDecayRateBlood = drainRate;
        health->stopWalk = player;
        hit = &player->addComponent<game::hitByVorrelle>();
        hit->animHolder = at("Player/Head/HeadBob");
        hit->stopMovement = player;
        hit->stopVorrelle = at("Roamer");
        hit->swipeArea = at("Player/PlayerUI/LookArea");
        hit->joystick = at("Player/PlayerUI/Joystick");
        hit->joystickScript = at("Player/PlayerUI/Joystick");
        hit->optionButton = at("Options");
        hit->soundHolder = at("Sounds");
        hit->bloodScreenVorrelle = at("HUD/Flash")->getComponent<Image>();
        rt.runFor(0.5);  // started, and standing on the floor
    }
    game::FPSControllerNEW& walk() { return *player->getComponent<game::FPSControllerNEW>(); }
    // Looked up by type name and returned as a plain Component, since the tests only need its
    // enabled switch.
    Component& look() {
        return *at("Player/Head/HeadBob/Main Camera")->getComponent("CameraFollowExample");
    }
    game::NewJoystickScript& stick() {
        return *at("Player/PlayerUI/Joystick")->getComponent<game::NewJoystickScript>();
    }
    // Every switch of the player's controls, and the objects a sequence hides, as named signals.
    std::vector<std::pair<std::string, std::function<bool()>>> controls() {
        // The functions capture this and look their objects up at each call, so they must not
        // outlive the Caught they came from.
        return {{"walk", [this] { return walk().enabled(); }},
                {"look", [this] { return look().enabled(); }},
                {"stick", [this] { return at("Player/PlayerUI/Joystick")->activeSelf(); }},
                {"lookArea", [this] { return at("Player/PlayerUI/LookArea")->activeSelf(); }},
                {"options", [this] { return at("Options")->activeSelf(); }},
                {"roamer", [this] { return at("Roamer")->activeSelf(); }}};
    }
    // Includes the roamer, so it is false while she is switched off even if the player has every
    // control.
    bool allControls() {
        for (auto& [name, on] : controls())
            if (!on()) return false;
        return true;
    }
};

// Each change within a frame and a half of the expected time (fades advance a frame apart from
// the sequences).
::testing::AssertionResult nearTimes(const std::vector<double>& got,
                                     const std::vector<double>& want) {
    // The sizes are compared first, which keeps the index into want in range. The tolerance is 1.5
    // / 60 = 0.025 s.
    bool ok = got.size() == want.size();
    for (size_t i = 0; ok && i < got.size(); ++i) ok = std::abs(got[i] - want[i]) < 1.5 / 60;
    if (ok) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure() << "changes at";
    for (double t : got) r << " " << t;
    return r;
}

}  // namespace

TEST(Caught, AHeadStrikeTakesFiftyAndHandsControlBackEightSecondsLater) {
    for (float rate : {30.0f, 0.0f}) {
        SCOPED_TRACE(rate > 0 ? "the monster has set a drain rate" : "no drain rate yet");
        Caught s(rate);
        ASSERT_TRUE(s.loaded());
        ASSERT_TRUE(s.hit->playerStopscript);  // found on "Main Camera" at start
        ASSERT_TRUE(s.allControls());
        s.headBob->play("HeadBobAnimation");

        // The moment of entering the trigger; a negative result means that it was never entered.
        // Later times are measured from it.
        const double strike = s.enter(*s.player, "FlyHead");
        ASSERT_GE(strike, 0);
        EXPECT_EQ(s.health->health, 50);
        EXPECT_EQ(s.health->Tempohealth, 50);
        EXPECT_FALSE(s.headBob->isPlaying("HeadBobAnimation"));
        EXPECT_TRUE(s.headBob->isPlaying("PlayerFall"));
        EXPECT_FLOAT_EQ(s.health->bloodScreenVorrelle->color.a, 0.5f);
        EXPECT_TRUE(sameTimes(s.cueTimes("hitByVorrelle"), {strike}));
        // Hiding the stick means no release will reach it, so the sequence itself has to clear the
        // direction; otherwise the player would walk off by himself when control returns.
        s.stick().inputDir = Vec2(1, 0);  // held when the stick was hidden

        Image& flash = *s.hit->bloodScreenVorrelle;
        auto signals = s.controls();
        // True from the end of the fade in until the fade out begins, hence two changes, at 0.3
        // and 1.0.
        signals.push_back({"flashFull", [&] { return flash.drawnAlpha() >= 1; }});
        signals.push_back({"flashGone", [&] { return flash.drawnAlpha() <= 0; }});
        auto seen = s.watch(signals, strike, 8.5);
        // The controls went off in the strike itself, before the watch began, so the one change
        // seen is their return.
        for (const char* control : {"walk", "look", "stick", "lookArea", "options", "roamer"})
            EXPECT_TRUE(sameTimes(seen[control], {8.0})) << control;
        // In over 0.3 s, out over 4 s from the fall a second after the strike.
        EXPECT_TRUE(nearTimes(seen["flashFull"], {0.3, 1.0}));
        ASSERT_FALSE(seen["flashGone"].empty());
        // The fade out starts at 1.0 and lasts 4 s, so it ends at 5.0. Only the last change is
        // compared, because the flash is also at zero before its fade in.
        EXPECT_TRUE(nearTimes({seen["flashGone"].back()}, {5.0}));
        EXPECT_TRUE(sameTimes(s.cueTimes("fallGround"), {strike + 1.0}));
        EXPECT_EQ(s.stick().inputDir, Vec2(0));
        EXPECT_TRUE(s.health->vorrelleInActive);
        EXPECT_EQ(s.health->health, 50);  // it comes back all at once, with the overlay

        // Recovery every frame from the return of control, at the rate the monster last set:
        // 50 at 30 a second takes 100 frames.
        const auto healed = s.changes([&] { return s.health->health == 100; }, strike, 11);
        if (rate > 0) {
            EXPECT_TRUE(nearTimes(healed, {8.0 + 100 / 60.0}));
            EXPECT_EQ(s.health->Tempohealth, 100);
        } else {
            EXPECT_TRUE(healed.empty());
            EXPECT_EQ(s.health->health, 50);
        }
    }
}

TEST(Caught, ASecondStrikeBeforeRecoveryKillsWhileTheFirstSequenceStillRuns) {
    Caught s;
    ASSERT_TRUE(s.loaded());
    ASSERT_GE(s.enter(*s.player, "FlyHead"), 0);
    // A strike comes from entering the trigger, so the player has to leave before the head can hit
    // again.
    s.leave(*s.player);
    // Two seconds is well inside the first sequence's eight, and recovery has not begun: the
    // second fifty takes all that is left.
    s.rt.runFor(2);
    EXPECT_FALSE(s.health->deadPlayer);
    ASSERT_GE(s.enter(*s.player, "FlyHead"), 0);
    EXPECT_LE(s.health->health, 0);
    // The strike lowers health at once, but death is only noticed in a later update, hence the
    // extra step.
    s.rt.step();
    EXPECT_TRUE(s.health->deadPlayer);
    EXPECT_EQ(s.plays("hitByVorrelle"), 2);
}

TEST(Caught, OnlyTheFlyingHeadStrikes) {
    Caught s;
    ASSERT_TRUE(s.loaded());
    // The trigger is really entered, so the quiet second that follows shows that the tag is
    // compared with regard to case.
    ASSERT_GE(s.enter(*s.player, "NotAHead"), 0);
    s.rt.runFor(1);
    EXPECT_EQ(s.health->health, 100);
    EXPECT_TRUE(s.allControls());
    EXPECT_TRUE(Audio::current()->playLog().empty());
}

TEST(Caught, TheCrawlAttackLeavesHealthAloneAndHandsBackControlAfterFourSeconds) {
    Caught s;
    ASSERT_TRUE(s.loaded());
    auto& end = *s.at("CrawlEnd")->getComponent<game::VorrelleCrawlAttackEnd>();
    ASSERT_TRUE(end.playerStopscript);
    s.at("Roamer")->setActive(false);  // the crawl set piece had switched her off
    s.headBob->play("HeadBobAnimation");

    end.crawlEnd();
    // No step runs between crawlEnd and this reading, so the times below count from the call
    // itself.
    const double caught = Time::time();
    EXPECT_TRUE(s.at("CrawlAttack")->activeSelf());
    EXPECT_FALSE(s.headBob->isPlaying("HeadBobAnimation"));
    ASSERT_EQ(s.cueTimes("crawl").size(), 1u);
    // The sound comes from where CrawlEnd stands, not from the player.
    EXPECT_EQ(Audio::current()->playLog().back().position, Vec3(3, 0, 7));
    s.stick().inputDir = Vec2(0, -1);

    auto signals = s.controls();
    signals.push_back({"black", [&] { return s.at("Black")->activeSelf(); }});
    signals.push_back({"face", [&] { return s.at("CrawlAttack/Face")->activeSelf(); }});
    auto seen = s.watch(signals, caught, 4.5);
    // "roamer" is the roaming Vorrelle here: off before, on at the end.
    for (const char* control : {"walk", "look", "stick", "lookArea", "options", "roamer"})
        EXPECT_TRUE(sameTimes(seen[control], {4.0})) << control;
    // On at 3.8 and off again at 4.0, so the screen is black while the face goes and until control
    // returns.
    EXPECT_TRUE(sameTimes(seen["black"], {3.8, 4.0}));
    EXPECT_TRUE(sameTimes(seen["face"], {3.8}));
    EXPECT_EQ(s.stick().inputDir, Vec2(0));
    // Only the face is switched off; its parent stays active after the sequence.
    EXPECT_TRUE(s.at("CrawlAttack")->activeSelf());
    EXPECT_EQ(s.health->health, 100);
    EXPECT_EQ(s.health->Tempohealth, 100);
}

// A sequence that runs when the player dies gives nothing back at its end.
TEST(Caught, NeitherSequenceHandsControlBackToADeadPlayer) {
    for (bool crawl : {false, true}) {
        SCOPED_TRACE(crawl ? "crawl attack" : "head strike");
        Caught s;
        ASSERT_TRUE(s.loaded());
        s.at("Roamer")->setActive(crawl);  // the crawl set piece had switched her off
        if (crawl)
            s.at("CrawlEnd")->getComponent<game::VorrelleCrawlAttackEnd>()->crawlEnd();
        else
            ASSERT_GE(s.enter(*s.player, "FlyHead"), 0);
        const double caught = Time::time();
        // One second in, both sequences are still running, so the death falls in the middle of
        // each.
        s.rt.runFor(1);
        s.health->health = 0;
        s.rt.step();
        ASSERT_TRUE(s.health->deadPlayer);
        // Nine seconds from the start covers both hand-backs, at 4 s and at 8 s. The controls are
        // already off when the watch begins, so a change in one of them would mean that it was
        // given back.
        auto seen = s.watch(s.controls(), caught, 9);
        for (auto& [control, changes] : seen) EXPECT_TRUE(changes.empty()) << control;
        // A strike that the player survives ends with this flag set, so here it shows that the
        // ending was skipped.
        EXPECT_FALSE(s.health->vorrelleInActive);
    }
}

// The back key's question and the options menu (opened as the game loses focus) give back what
// they took and no more: the controls stay with the sequence until it hands them back.
TEST(Caught, DialogsClosedDuringASequenceLeaveItTheControls) {
    for (bool crawl : {false, true}) {
        SCOPED_TRACE(crawl ? "crawl attack" : "head strike");
        // Adds the level's HUD prefab, which holds the quit question and the options menu.
        Caught s(0, R"(, {"prefab": "LevelHud", "name": "LevelHud"})");
        ASSERT_TRUE(s.loaded());
        if (crawl)
            s.at("CrawlEnd")->getComponent<game::VorrelleCrawlAttackEnd>()->crawlEnd();
        else
            ASSERT_GE(s.enter(*s.player, "FlyHead"), 0);
        const double caught = Time::time();
        // Insists that the button can be seen before clicking, so a dialog that failed to open is
        // reported by name. The assertion leaves only this lambda, not the test. The step lets the
        // click take effect.
        auto click = [&](const char* button) {
            GameObject* b = s.at(std::string("LevelHud/") + button);
            ASSERT_TRUE(b && b->activeInHierarchy()) << button;
            b->getComponent<Button>()->click();
            s.rt.step();
        };
        // True only while all four are off, so its negation further down fires as soon as the
        // first one returns.
        auto controlsAway = [&] {
            return !s.walk().enabled() && !s.look().enabled() &&
                   !s.at("Player/PlayerUI/Joystick")->activeSelf() &&
                   !s.at("Player/PlayerUI/LookArea")->activeSelf();
        };
        s.rt.runFor(1);
        Input::setTouchOnly(true);  // the phone's back key
        // Held for one step and released before the next, so that the key is seen as a single
        // press.
        Input::Driver::key(Key::Escape, true);
        s.rt.step();
        Input::Driver::key(Key::Escape, false);
        s.rt.step();
        // Put back at once, because the input mode is shared state and not part of this stage.
        Input::setTouchOnly(false);
        EXPECT_EQ(Time::timeScale(), 0);
        click("QuitMenu/Dialog/Stay");
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_TRUE(controlsAway());

        AppEvents::notifyPause(true);
        s.rt.step();
        // The game coming back does not close the menu that the pause opened; the player still has
        // to press Resume.
        AppEvents::notifyPause(false);
        click("Options/Dialog/Resume");
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_TRUE(controlsAway());

        const double handBack = crawl ? 4 : 8;
        s.rt.runUntil([&] { return !controlsAway(); }, handBack);
        // Both dialogs held the time scale at 0 while open, yet the hand-back is still due 4 or 8
        // seconds after the start by Time::time(): the sequence waits with the game.
        EXPECT_NEAR(Time::time() - caught, handBack, 1.5 / 60);
        // Checked in the very frame in which the first control returned, so all of them must come
        // back together.
        EXPECT_TRUE(s.allControls());
    }
}

TEST(Caught, TheSafeFallVolumeSendsOnlyVorrelleBack) {
    // The teleport ranges lie far from both her start and the volume, so finding her inside them
    // can only come from the teleport.
    eventstest::Stage s(R"(
      {"name": "Vorrelle", "tag": "vorrelle", "position": [0, 1, 20], "components": [
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.8}, {"type": "Rigidbody", "isKinematic": true},
        {"type": "NPCMovement", "teleportPositionXmin": 50, "teleportPositionXmax": 52, "teleportPositionY": 2,
         "teleportPositionZmin": 60, "teleportPositionZmax": 62}]},
      {"name": "SafeFall", "position": [0, -3, 0], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
        {"type": "SafeFallScript", "vorrelleScript": "Vorrelle"}]})");
    ASSERT_TRUE(s.loaded());
    GameObject& vorrelle = *s.at("Vorrelle");
    auto* npc = vorrelle.getComponent<game::NPCMovement>();
    // With her component disabled, its own update cannot move her, yet the volume can still send
    // her back through it.
    npc->setEnabled(false);  // she is only moved here, not run

    // The visitor's tag differs from hers only in its capital letter and must not count as her.
    s.visitor->setTag("Vorrelle");
    ASSERT_GE(s.enter(*s.visitor, "SafeFall"), 0);
    EXPECT_FALSE(npc->startTeleportTimer);

    ASSERT_GE(s.enter(vorrelle, "SafeFall"), 0);
    const Vec3 p = vorrelle.transform().position();
    EXPECT_TRUE(p.x >= 50 && p.x <= 52 && p.z >= 60 && p.z <= 62) << p.x << ", " << p.z;
    // The height is one fixed value, while x and z may lie anywhere within their ranges.
    EXPECT_EQ(p.y, 2);
    EXPECT_TRUE(npc->startTeleportTimer);
}
