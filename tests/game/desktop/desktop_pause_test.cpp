// Escape on a desktop: in a level it pauses (and resumes), P too; on every page it goes back
// one page, and only the main menu asks to quit. A key row waiting for a key takes Escape as
// "keep the old key" and nothing else.
#include "desktop_fixture.h"
#include "engine/audio/Audio.h"
#include "game/menu/SettingsMenu.h"
#include "game/state/GameSettings.h"

using namespace engine;
using namespace desktoptest;

namespace {

// A page, the button that opens it, and the page Escape leads back to.
struct Page {
    const char* button;
    const char* page;
    // Also the page that must be up before the click, since `button` is looked for there.
    const char* backTo;
};

// Opens each page, checks it is the only one up, presses Escape and checks where it led.
void visit(std::vector<Step>& steps, const std::vector<Page>& pages,
           const std::vector<const char*>& all) {
    // Each page becomes three steps, because a pushed event is only answered in later frames:
    // click, then check and press Escape, then check again.
    for (const Page& p : pages) {
        // The steps run long after visit() has returned, so the lambdas copy the page and the list
        // instead of referring to them.
        steps.push_back({p.page, [p](Runtime& rt) { click(rt, p.button); }});
        steps.push_back({p.page, [p, all](Runtime& rt) {
                             // Going through the whole list also catches a page left open beside
                             // the expected one. Paths are compared as text, since equal literals
                             // need not share an address.
                             for (const char* q : all)
                                 EXPECT_EQ(shown(rt, q), std::string(q) == p.page) << q;
                             key(SDL_SCANCODE_ESCAPE);
                         }});
        steps.push_back({p.backTo, [p, all](Runtime& rt) {
                             for (const char* q : all)
                                 EXPECT_EQ(shown(rt, q), std::string(q) == p.backTo) << q;
                         }});
    }
}

// Four signs have to agree: dialog, time scale, audio and cursor. A half-finished pause, such as
// time stopped with the dialog closed, is neither paused() nor playing().
bool paused(Runtime& rt) {
    return shown(rt, "LevelHud/Options") && Time::timeScale() == 0 && Audio::current()->paused() &&
           !Input::cursorCaptured();
}
bool playing(Runtime& rt) {
    return !shown(rt, "LevelHud/Options") && Time::timeScale() == 1 &&
           !Audio::current()->paused() && Input::cursorCaptured();
}

}  // namespace

TEST(DesktopPause, EscapePausesResumesAndGoesBackOnePage) {
    const std::vector<const char*> level = {"LevelHud/Options", "LevelHud/Settings",
                                            "LevelHud/Help", "LevelHud/AreYouSure",
                                            "LevelHud/QuitMenu"};
    // Each step checks what the key of the step before it did, then presses the next one.
    std::vector<Step> steps = {
        {"playing", [](Runtime& rt) {
             EXPECT_TRUE(playing(rt));
             key(SDL_SCANCODE_ESCAPE);
         }},
        {"Escape pauses", [](Runtime& rt) {
             EXPECT_TRUE(paused(rt));
             // In a level, Escape must not raise the quit question as it does on the main menu.
             EXPECT_FALSE(shown(rt, "LevelHud/QuitMenu"));
             key(SDL_SCANCODE_ESCAPE);
         }},
        {"Escape again resumes", [](Runtime& rt) {
             EXPECT_TRUE(playing(rt));
             key(SDL_SCANCODE_P);
         }},
        {"P pauses", [](Runtime& rt) {
             EXPECT_TRUE(paused(rt));
             key(SDL_SCANCODE_P);
         }},
        {"P resumes", [](Runtime& rt) {
             EXPECT_TRUE(playing(rt));
             // Leaves the level paused, because the visits that follow start by clicking buttons
             // of the options dialog.
             key(SDL_SCANCODE_ESCAPE);
         }},
    };
    const char* options = "LevelHud/Options";
    // Every one of these pages leads back to the options dialog, so each visit ends where the next
    // one begins.
    visit(steps,
          {{"LevelHud/Options/Dialog/Settings", "LevelHud/Settings", options},
           {"LevelHud/Options/Dialog/Help", "LevelHud/Help", options},
           {"LevelHud/Options/Dialog/MainMenu", "LevelHud/AreYouSure", options},
           {"LevelHud/Options/Dialog/Quit", "LevelHud/QuitMenu", options}},
          level);
    steps.insert(steps.end(), {
        {"still paused under every page", [](Runtime& rt) {
             EXPECT_TRUE(paused(rt));
             click(rt, "LevelHud/Options/Dialog/Settings");
         }},
        {"settings", [](Runtime& rt) { click(rt, "LevelHud/Settings/Dialog/Tabs/Keys"); }},
        {"keys tab", [](Runtime& rt) { click(rt, "LevelHud/Settings/Dialog/Rows/Forward/Key"); }},
        {"the row waits for a key", [](Runtime& rt) {
             // Row 0 is the Forward row just clicked; -1, checked in the next step, means that no
             // row is waiting.
             EXPECT_EQ(rt.world().findPath("LevelHud/Settings")->getComponent<game::SettingsMenu>()
                           ->waitingRow(), 0);
             key(SDL_SCANCODE_ESCAPE);
         }},
        {"Escape ends the wait only", [](Runtime& rt) {
             EXPECT_TRUE(shown(rt, "LevelHud/Settings"));
             EXPECT_EQ(rt.world().findPath("LevelHud/Settings")->getComponent<game::SettingsMenu>()
                           ->waitingRow(), -1);
             // Forward is still on W, so Escape was not taken as the new key.
             EXPECT_EQ(game::settings::readKey(game::settings::keyForward), Key::W);
             // With no row waiting, the same key now goes back a page.
             key(SDL_SCANCODE_ESCAPE);
         }},
        {"then leaves the page", [](Runtime& rt) {
             EXPECT_TRUE(shown(rt, "LevelHud/Options"));
             EXPECT_FALSE(shown(rt, "LevelHud/Settings"));
             // The menu is loaded straight from the paused level, and the step leaves 10 frames
             // instead of the usual 3 before the next one looks.
             rt.world().loadScene(game::scenes::Menu);
         }, 10},
        {"the main menu: Escape asks to quit", [](Runtime& rt) {
             EXPECT_TRUE(shown(rt, "Canvas/MainMenu"));
             key(SDL_SCANCODE_ESCAPE);
         }},
        {"asked", [](Runtime& rt) {
             EXPECT_TRUE(shown(rt, "Canvas/QuitMenu"));
             // The second Escape has to close the question; if it quit the game, the remaining
             // steps would not run and runSteps would report it.
             key(SDL_SCANCODE_ESCAPE);
         }},
        {"Escape stays", [](Runtime& rt) {
             EXPECT_FALSE(shown(rt, "Canvas/QuitMenu"));
             EXPECT_TRUE(shown(rt, "Canvas/MainMenu"));
             // The level was left with its time scale at 0, so this shows that the pause did not
             // follow into the menu.
             EXPECT_EQ(Time::timeScale(), 1);
         }},
    });
    const char* main = "Canvas/MainMenu";
    // QuitMenu is listed although no entry opens it: an Escape that went one page too far would
    // show it here.
    visit(steps,
          {{"Canvas/MainMenu/Play", "Canvas/LevelsMenu", main},
           {"Canvas/MainMenu/Points", "Canvas/PointsMenu", main},
           {"Canvas/MainMenu/Help", "Canvas/HelpMenu", main},
           {"Canvas/MainMenu/Settings", "Canvas/Settings", main}},
          {"Canvas/MainMenu", "Canvas/LevelsMenu", "Canvas/PointsMenu", "Canvas/HelpMenu",
           "Canvas/Settings", "Canvas/QuitMenu"});
    NEED_GPU(runSteps("DoorTest", steps), "no offscreen window could be made");
}
