// Level3's lose screen with a mouse: the cursor is free once the player has died, and a click
// on each of the screen's buttons does what a tap does.
#include <string>

#include "desktop_fixture.h"
#include "engine/render/Camera.h"
#include "game/health/SceneLoseEffect.h"

using namespace engine;
using namespace desktoptest;

namespace {
constexpr const char* kScreen = "Player/Head/HeadBob/Main Camera/LoseScreen";

// Finds a button by its place in the world and projects that through the main camera to a screen
// point. The fixture's click() reads a RectTransform instead, and serves the LevelHud dialogs.
void clickButton(Runtime& rt, const char* button) {
    GameObject* b = rt.world().findPath(std::string(kScreen) + "/" + button);
    ASSERT_TRUE(b && b->activeInHierarchy()) << button;
    const Vec3 p = Camera::main()->worldToScreenPoint(b->transform().position());
    clickAt({p.x, p.y});
}
}  // namespace

TEST(LoseScreenMouse, TheFreeCursorPressesEachButton) {
    const std::vector<Step> steps = {
        {"she is held still; the player dies",
         [](Runtime& rt) {
             std::string error;
             // The fields are set in list order with health last, so the enemy is already held and
             // the times shortened when the death begins.
             const std::string lose = std::string(kScreen) + ".SceneLoseEffect.";
             // The screen's run cut short: its buttons show a fraction of a second in.
             for (const std::string& f : {std::string("Vorrelle.NPCMovement.moveSpeed=0"),
                                         std::string("Vorrelle.NPCMovement.teleportRepeating=100000"),
                                         lose + "enemyAppearTime=0.1", lose + "staticGoRedTime=0.1",
                                         std::string("Player.PlayerHealth.health=0")})
                 ASSERT_TRUE(setFieldByPath(rt.world(), f, error)) << error;
         },
         40},
        {"the buttons are up and the cursor free",
         [](Runtime& rt) {
             // The states are compared as numbers because the screen may have moved past
             // StaticFadeAway within the 40 frames waited.
             auto* lose = rt.world().findPath(kScreen)->getComponent<game::SceneLoseEffect>();
             EXPECT_GE(static_cast<int>(lose->currState),
                       static_cast<int>(game::loseMenuState::StaticFadeAway));
             EXPECT_FALSE(Input::cursorCaptured());
             clickButton(rt, "BtnOptions");
         }},
        {"options over the lose screen",
         [](Runtime& rt) {
             EXPECT_TRUE(shown(rt, "LevelHud/Options"));
             // Resume must close only the dialog: the next step clicks another button of the lose
             // screen beneath it.
             click(rt, "LevelHud/Options/Dialog/Resume");
         }},
        {"closed again",
         [](Runtime& rt) {
             EXPECT_FALSE(shown(rt, "LevelHud/Options"));
             clickButton(rt, "BtnQuit");
         }},
        {"the quit question",
         [](Runtime& rt) {
             EXPECT_TRUE(shown(rt, "LevelHud/QuitMenu"));
             // Stay keeps the run alive for the last button, which comes at the end because it
             // leaves the level.
             click(rt, "LevelHud/QuitMenu/Dialog/Stay");
         }},
        {"stayed",
         [](Runtime& rt) {
             EXPECT_FALSE(shown(rt, "LevelHud/QuitMenu"));
             clickButton(rt, "BtnMainMenu");
         }},
        {"on the way to the menu: covered, the interstitial up if one was ready",
         [](Runtime& rt) {
             // Either outcome passes, since a few frames after the click the menu may be loaded
             // already or the level still be behind its black cover.
             EXPECT_TRUE(rt.world().sceneName() == "Menu" || shown(rt, "LevelHud/Black"));
         }},
    };
    NEED_GPU(runSteps("Level3", steps), "no offscreen window could be made");
}
