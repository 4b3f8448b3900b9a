// Level3's lose screen in play: the HUD and the death's black stay out of it, and once it shows
// its buttons a tap on each does what it says (the menu, the options, the quit question).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/app/Runtime.h"
#include "engine/render/Camera.h"
#include "game/health/SceneLoseEffect.h"

using namespace engine;

namespace {

constexpr const char* kScreen = "Player/Head/HeadBob/Main Camera/LoseScreen";

struct Lose {
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());  // no interstitial ready
    Runtime rt;
    World& w = rt.world();

    bool start() {
        if (!rt.loadScene("Level3")) return false;
        std::string error;
        for (const char* f : {"moveSpeed=0", "teleportRepeating=100000"})
            if (!setFieldByPath(w, std::string("Vorrelle.NPCMovement.") + f, error)) return false;
        rt.runFor(0.5);
        return setFieldByPath(w, "Player.PlayerHealth.health=0", error);
    }
    bool shown(const std::string& path) const {
        GameObject* o = w.findPath(path);
        return o && o->activeInHierarchy();
    }
    game::loseMenuState state() const {
        return w.findPath(kScreen)->getComponent<game::SceneLoseEffect>()->currState;
    }
    // A finger on the button where the camera shows it.
    void tap(const std::string& button) {
        const Vec3 p = Camera::main()->worldToScreenPoint(
            w.findPath(std::string(kScreen) + "/" + button)->transform().position());
        Input::Driver::touchDown(3, Vec2(p.x, p.y));
        rt.step();
        Input::Driver::touchUp(3, Vec2(p.x, p.y));
        rt.step();
    }
};

struct Case {
    const char* button;
    std::function<bool(Lose&)> happened;
};

}  // namespace

TEST(Level3LoseScreen, ItsButtonsLeadToTheMenuTheOptionsAndTheQuitQuestion) {
    const Case cases[] = {
        {"BtnMainMenu", [](Lose& l) { return l.w.sceneName() == "Menu"; }},
        {"BtnOptions",
         [](Lose& l) { return l.shown("LevelHud/Options") && Time::timeScale() == 0; }},
        {"BtnQuit", [](Lose& l) { return l.shown("LevelHud/QuitMenu"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Lose l;
        ASSERT_TRUE(l.start());
        l.rt.runFor(1);
        ASSERT_TRUE(l.shown(kScreen));
        for (const char* hud : {"LevelHud/Keys", "LevelHud/Books", "LevelHud/OptionButton"})
            EXPECT_FALSE(l.shown(hud)) << hud << " shows over the lose screen";
        // Before the buttons show, a tap on one does nothing.
        l.tap(c.button);
        EXPECT_FALSE(c.happened(l));
        ASSERT_TRUE(l.rt.runUntil(
            [&] { return l.state() == game::loseMenuState::StaticFadeAway; }, 4));
        EXPECT_FALSE(l.shown("Screens/Death/Black"));
        EXPECT_TRUE(l.shown(std::string(kScreen) + "/Labels/MainMenu"));
        l.tap(c.button);
        l.rt.runFor(0.2);
        EXPECT_TRUE(c.happened(l));
    }
}
