// The mouse is captured for looking while the player plays, and free to press buttons in the
// level's dialogs and in the menu.
#include <cmath>

#include "desktop_fixture.h"

using namespace engine;
using namespace desktoptest;

namespace {
float yaw(Runtime& rt) { return rt.world().find("Player")->transform().eulerAngles().y; }
}  // namespace

TEST(MouseCapture, LooksWhilePlayingAndIsFreeInDialogsAndMenus) {
    // Shared by the steps through reference captures: one step notes the heading and the next
    // compares with it. It outlives them, as runSteps() plays them all before it returns.
    float before = 0;
    const std::vector<Step> steps = {
        {"playing: the mouse is captured and its motion turns the view",
         [&](Runtime& rt) {
             EXPECT_TRUE(Input::cursorCaptured());
             // Read before the motion is pushed, so it is the heading from which the turn is
             // measured.
             before = yaw(rt);
             moveMouse(120, 0);
         }},
        {"turned right",
         [&](Runtime& rt) {
             // The remainder brings the difference into -180 to 180, so a turn across the wrap
             // still counts as a small one: from 350 to 5 gives -345, which becomes 15.
             EXPECT_GT(std::remainder(yaw(rt) - before, 360.0f), 2.0f);
             key(SDL_SCANCODE_ESCAPE);
         }},
        {"Escape pauses and lets the mouse go",
         [&](Runtime& rt) {
             EXPECT_TRUE(shown(rt, "LevelHud/Options"));
             EXPECT_FALSE(Input::cursorCaptured());
             // The first motion has turned the view, so the heading is noted anew before the same
             // motion is sent to the paused level.
             before = yaw(rt);
             moveMouse(120, 0);
         }},
        {"a free mouse does not turn the view; it presses Resume",
         [&](Runtime& rt) {
             EXPECT_FLOAT_EQ(yaw(rt), before);
             click(rt, "LevelHud/Options/Dialog/Resume");
         }},
        {"back in play, the mouse is captured again",
         [&](Runtime& rt) {
             EXPECT_FALSE(shown(rt, "LevelHud/Options"));
             EXPECT_EQ(Time::timeScale(), 1.0f);
             EXPECT_TRUE(Input::cursorCaptured());
             windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
         }},
        {"the window loses focus: the level pauses, the mouse goes free",
         [&](Runtime& rt) {
             EXPECT_TRUE(shown(rt, "LevelHud/Options"));
             EXPECT_FALSE(Input::cursorCaptured());
             // Getting the focus back must not resume play by itself; the next step still expects
             // the dialog and a free mouse.
             windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
         }},
        {"back in the window, the options menu waits with the mouse free",
         [&](Runtime& rt) {
             EXPECT_TRUE(shown(rt, "LevelHud/Options"));
             EXPECT_FALSE(Input::cursorCaptured());
             click(rt, "LevelHud/Options/Dialog/Resume");
         }},
        {"resumed: captured",
         [&](Runtime& rt) {
             EXPECT_FALSE(shown(rt, "LevelHud/Options"));
             EXPECT_TRUE(Input::cursorCaptured());
             // Loaded during play with the mouse captured, so the free cursor expected next has to
             // come from the change of scene.
             rt.world().loadScene(game::scenes::Menu);
         },
         10},
        {"in the menu the mouse is free and presses buttons",
         [&](Runtime& rt) {
             EXPECT_FALSE(Input::cursorCaptured());
             click(rt, "Canvas/MainMenu/Points");
         }},
        {"the points page opened",
         [&](Runtime& rt) {
             EXPECT_TRUE(shown(rt, "Canvas/PointsMenu"));
             // Opening a page with a click must not capture the mouse again.
             EXPECT_FALSE(Input::cursorCaptured());
         }},
    };
    NEED_GPU(runSteps("DoorTest", steps), "no offscreen window could be made");
}
