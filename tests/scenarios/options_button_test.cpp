// The level's options button over every sequence that takes the controls: the options menu
// opened and closed while one runs never leaves the level without its button once the
// sequence has handed the controls back, and never brings it back early.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/app/AppEvents.h"
#include "engine/app/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Button.h"
#include "game/health/PlayerHealth.h"
#include "game/health/VorrelleCrawlAttackEnd.h"
#include "game/health/hitByVorrelle.h"
#include "game/world/Counter.h"
#include "game/world/FlashlightOff.h"
#include "game/world/OpenDoor.h"

using namespace engine;

namespace {

struct Level {
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());
    Runtime rt;
    World& w = rt.world();
    GameObject* player = nullptr;

    explicit Level(const char* scene) {
        if (!rt.loadScene(scene)) return;
        player = w.findPath("Player");
        // She stays where she is: only the sequence under test happens.
        std::string error;
        for (const char* f : {"moveSpeed=0", "teleportRepeating=100000", "minimumRange=0",
                              "middleRange=0", "maximumRange=0"})
            EXPECT_TRUE(setFieldByPath(w, std::string("Vorrelle.NPCMovement.") + f, error));
        rt.runFor(0.5);
    }
    bool buttonShown() const { return w.findPath("LevelHud/OptionButton")->activeInHierarchy(); }
    // A tagged trigger body for the handlers that test what touched them.
    Collider& body(const char* tag) {
        GameObject& o = w.createObject(tag);
        o.setTag(tag);
        o.transform().setPosition({0, -50, 0});
        return o.addComponent<BoxCollider>();
    }
};

struct Case {
    const char* sequence;
    const char* scene;
    std::function<void(Level&)> start;
    double handsBackAfter;  // seconds; 0: never while the level lasts
};

}  // namespace

TEST(OptionsButton, ComesBackWithTheControlsWhateverSequenceHeldThem) {
    const Case cases[] = {
        {"light-off", "Level2",
         [](Level& l) {
             l.w.findPath("Staged/PumpsLightsOut")
                 ->getComponent<game::FlashlightOff>()
                 ->onTriggerEnter(*l.player->getComponent<Collider>());
         },
         5.5},
        {"caught by the crawl", "Level2",
         [](Level& l) {
             l.w.findPath("Staged/CrawlAttackEnd")
                 ->getComponent<game::VorrelleCrawlAttackEnd>()
                 ->crawlEnd();
         },
         4},
        {"caught by the flying head", "Level3",
         [](Level& l) {
             l.player->getComponent<game::hitByVorrelle>()->onTriggerEnter(l.body("flyHead"));
         },
         8},
        {"death", "Level2",
         [](Level& l) { l.player->getComponent<game::PlayerHealth>()->health = 0; }, 0},
        {"the end", "Level2",
         [](Level& l) {
             l.w.findPath("LevelHud/Books/Digit")->getComponent<game::Counter>()->counter = 8;
             // The final door, right before the eyes, and a tap on it.
             Camera* eye = Camera::main();
             Transform& door = l.body("headdoor").gameObject().transform();
             door.setPosition(eye->transform().position() + eye->transform().forward() * 1.5f);
             door.setRotation(eye->transform().rotation());
             l.w.module<Physics>()->syncTransforms();
             const Vec2 centre(Screen::width() / 2.0f, Screen::height() / 2.0f);
             Input::Driver::touchDown(3, centre);
             l.rt.step();
             Input::Driver::touchUp(3, centre);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sequence);
        Level l(c.scene);
        ASSERT_TRUE(l.player);
        ASSERT_TRUE(l.buttonShown());
        c.start(l);
        const double started = Time::time();
        l.rt.runFor(1);
        // The options menu, as the window losing focus opens it, then Resume.
        AppEvents::notifyPause(true);
        l.rt.step();
        AppEvents::notifyPause(false);
        GameObject* resume = l.w.findPath("LevelHud/Options/Dialog/Resume");
        ASSERT_TRUE(resume->activeInHierarchy());
        l.rt.runFor(2);  // the level stands still meanwhile
        resume->getComponent<Button>()->click();
        l.rt.step();
        EXPECT_FALSE(l.buttonShown()) << "back while the sequence still holds the controls";
        if (c.handsBackAfter > 0) {
            l.rt.runFor(c.handsBackAfter - (Time::time() - started) - 0.3);
            EXPECT_FALSE(l.buttonShown()) << "back before the sequence ended";
            EXPECT_TRUE(l.rt.runUntil([&] { return l.buttonShown(); }, 1.5));
        } else {
            l.rt.runFor(7);  // the level leaves for the menu 10 or 14 seconds in
            EXPECT_FALSE(l.buttonShown());
        }
    }
}
