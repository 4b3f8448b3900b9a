#pragma once
// Every page of the menu scene and of the level's HUD, and how to show one alone: the layout
// test measures them, the frames test draws them.
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/core/Prefs.h"
#include "engine/scene/World.h"
#include "game/menu/SettingsMenu.h"
#include "game/state/GameNames.h"

namespace testsupport {

// Overlays are listed with the page beneath them.
struct MenuPage {
    const char* scene;
    std::vector<const char*> shown;
    int settingsTab = -1;  // the settings page's tab to show
};

inline const std::vector<MenuPage>& menuPages() {
    static const std::vector<MenuPage> pages = {
        {"Menu", {"Canvas/MainMenu"}},
        {"Menu", {"Canvas/LevelsMenu"}},
        {"Menu", {"Canvas/LevelsMenu", "Canvas/LevelsMenu/UnlockOffer2"}},
        {"Menu", {"Canvas/LevelsMenu", "Canvas/LevelsMenu/UnlockOffer3"}},
        {"Menu", {"Canvas/LevelsMenu", "Canvas/LevelsMenu/NotEnough"}},
        {"Menu", {"Canvas/DifficultyMenu", "Canvas/DifficultyMenu/Loading"}},
        {"Menu", {"Canvas/PointsMenu"}},
        {"Menu", {"Canvas/PointsMenu", "Canvas/PointsMenu/Dialog/Reward"}},
        {"Menu", {"Canvas/PointsMenu", "Canvas/PointsMenu/Dialog/NetworkProblem"}},
        {"Menu", {"Canvas/HelpMenu"}},
        {"Menu", {"Canvas/Consent"}},
        {"Menu", {"Canvas/QuitMenu"}},
        {"Menu", {"Canvas/Settings"}, 0},
        {"Menu", {"Canvas/Settings"}, 1},
        {"Menu", {"Canvas/Settings"}, 2},
        {"DoorTest", {"LevelHud/Settings"}, 0},
        {"DoorTest", {"LevelHud/Settings"}, 1},
        {"DoorTest", {"LevelHud/Settings"}, 2},
        {"DoorTest", {"LevelHud/Options"}},
        {"DoorTest", {"LevelHud/Help"}},
        {"DoorTest", {"LevelHud/AreYouSure"}},
        {"DoorTest", {"LevelHud/QuitMenu"}},
        {"DoorTest",
         {"LevelHud/Messages/NeedMoreBooks", "LevelHud/Messages/WellDone",
          "LevelHud/Messages/YouMadeIt"}},
    };
    return pages;
}

inline const std::vector<const char*>& menuPageRoots() {
    static const std::vector<const char*> roots = {
        "Canvas/MainMenu",   "Canvas/LevelsMenu", "Canvas/DifficultyMenu", "Canvas/PointsMenu",
        "Canvas/HelpMenu",   "Canvas/Consent",    "Canvas/QuitMenu",       "LevelHud/Options",
        "LevelHud/AreYouSure", "LevelHud/QuitMenu", "Canvas/Settings",     "LevelHud/Settings",
        "LevelHud/Help"};
    return roots;
}

// "Menu Canvas/LevelsMenu/NotEnough", with the tab when there is one: a name for messages.
inline std::string pageName(const MenuPage& page) {
    std::string name = std::string(page.scene) + " " + page.shown.back();
    if (page.settingsTab >= 0) name += " tab " + std::to_string(page.settingsTab);
    return name;
}

// Loads the page's scene (consent answered) and shows the page alone; returns its canvas.
inline engine::GameObject* showPage(engine::Runtime& rt, const MenuPage& page) {
    engine::Prefs::setInt(game::prefkeys::GDPRoption, 1);
    if (!rt.loadScene(page.scene)) return nullptr;
    rt.step();
    engine::GameObject* canvas =
        rt.world().findPath(page.scene == std::string("Menu") ? "Canvas" : "LevelHud");
    if (!canvas) return nullptr;
    for (engine::GameObject* child : canvas->children())
        for (const char* root : menuPageRoots())
            if (child->path() == root) child->setActive(false);
    for (const char* path : page.shown)
        if (engine::GameObject* o = rt.world().findPath(path)) o->setActive(true);
    if (page.settingsTab >= 0)
        if (engine::GameObject* o = rt.world().findPath(page.shown.back()))
            if (auto* settings = o->getComponent<game::SettingsMenu>()) settings->showTab(page.settingsTab);
    rt.step();
    rt.step();
    return canvas;
}

}  // namespace testsupport
