#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "engine/Engine.h"
#include "engine/app/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/SettingsMenu.h"
#include "game/state/GameNames.h"

using namespace engine;

namespace {

// Every page of a scene's canvas, shown one at a time; overlays with the page beneath them.
struct Page {
    const char* scene;
    std::vector<const char*> shown;
    int settingsTab = -1;  // the settings page's tab to show
};

const Page kPages[] = {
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
    {"DoorTest", {"LevelHud/Options"}},
    {"DoorTest", {"LevelHud/AreYouSure"}},
    {"DoorTest", {"LevelHud/QuitMenu"}},
    {"DoorTest",
     {"LevelHud/Messages/NeedMoreBooks", "LevelHud/Messages/WellDone",
      "LevelHud/Messages/YouMadeIt"}},
};

const char* kPageRoots[] = {"Canvas/MainMenu",   "Canvas/LevelsMenu", "Canvas/DifficultyMenu",
                            "Canvas/PointsMenu", "Canvas/HelpMenu",   "Canvas/Consent",
                            "Canvas/QuitMenu",   "LevelHud/Options",  "LevelHud/AreYouSure",
                            "LevelHud/QuitMenu", "Canvas/Settings",   "LevelHud/Settings"};

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width - 1 && b.x < a.x + a.width - 1 && a.y < b.y + b.height - 1 &&
           b.y < a.y + a.height - 1;
}

void collect(GameObject& o, std::vector<GameObject*>& out) {
    if (!o.activeSelf()) return;
    out.push_back(&o);
    for (GameObject* c : o.children()) collect(*c, out);
}

}  // namespace

// Phone, tablet and desktop shapes, landscape and portrait: every button and label of every page
// fits the screen, no text spills out of its box, and buttons of a page neither overlap nor
// shrink below a finger.
TEST(MenuLayout, EveryPageFitsPhoneTabletAndDesktopScreens) {
    const Vec2 screens[] = {{2400, 1080}, {1280, 720}, {1024, 768},  {1920, 1080},
                            {1600, 1200}, {720, 1280}, {1080, 2400}, {768, 1024}};
    for (const Vec2 size : screens) {
        for (const Page& page : kPages) {
            SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + " " +
                         page.scene + " " + page.shown.back() + " " +
                         std::to_string(page.settingsTab));
            RuntimeOptions options;
            options.width = int(size.x);
            options.height = int(size.y);
            Runtime rt(options);
            Prefs::setInt(game::prefkeys::GDPRoption, 1);
            ASSERT_TRUE(rt.loadScene(page.scene));
            rt.step();
            GameObject* canvas =
                rt.world().findPath(page.scene == std::string("Menu") ? "Canvas" : "LevelHud");
            for (GameObject* child : canvas->children())
                for (const char* root : kPageRoots)
                    if (child->path() == root) child->setActive(false);
            for (const char* path : page.shown) rt.world().findPath(path)->setActive(true);
            if (page.settingsTab >= 0)
                rt.world()
                    .findPath(page.shown.back())
                    ->getComponent<game::SettingsMenu>()
                    ->showTab(page.settingsTab);
            rt.step();
            rt.step();

            std::vector<GameObject*> objects;
            collect(*canvas, objects);
            struct Placed {
                std::string page, path;
                Rect rect;
            };
            std::vector<Placed> buttons;
            for (GameObject* o : objects) {
                auto* rect = o->getComponent<RectTransform>();
                if (!rect || !o->activeInHierarchy()) continue;
                const Rect r = rect->screenRect();
                if (o->getComponent<Button>()) {
                    EXPECT_GE(r.x, 0) << o->path();
                    EXPECT_GE(r.y, 0) << o->path();
                    EXPECT_LE(r.x + r.width, size.x) << o->path();
                    EXPECT_LE(r.y + r.height, size.y) << o->path();
                    // Big enough for a finger: a share of the screen's shorter side.
                    EXPECT_GE(r.height,
                              (size.y >= size.x ? 0.045f : 0.065f) * std::min(size.x, size.y))
                        << o->path();
                    std::string pageOf;
                    for (const char* root : kPageRoots)
                        if (GameObject* r0 = rt.world().findPath(root);
                            r0 && o->isDescendantOf(*r0))
                            pageOf = root;
                    for (const char* overlay :
                         {"UnlockOffer2", "UnlockOffer3", "NotEnough", "Reward", "NetworkProblem"})
                        if (o->path().find(overlay) != std::string::npos) pageOf += overlay;
                    for (const Placed& other : buttons) {
                        if (other.page != pageOf) continue;
                        EXPECT_FALSE(overlaps(r, other.rect)) << o->path() << " and " << other.path;
                    }
                    buttons.push_back({pageOf, o->path(), r});
                }
                if (auto* text = o->getComponent<Text>()) {
                    EXPECT_FALSE(text->layout().lines.empty() && !text->text.empty()) << o->path();
                    for (const PlacedGlyph& g : text->layout().glyphs) {
                        EXPECT_GE(g.min.x, -2) << o->path();
                        EXPECT_GE(g.min.y, -2) << o->path();
                        EXPECT_LE(g.max.x, r.width + 2) << o->path();
                        EXPECT_LE(g.max.y, r.height + 2) << o->path();
                    }
                    EXPECT_GE(r.x, 0) << o->path();
                    EXPECT_LE(r.x + r.width, size.x) << o->path();
                }
            }
        }
    }
}
