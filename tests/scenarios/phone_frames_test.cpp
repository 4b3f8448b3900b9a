// Drawn frames of the menu's pages and of a level in the phone profile (2400×1080 at 420 dpi,
// touch only), offscreen (skipped where no GL context can be made). Every control a finger can
// use (any object whose pointer handlers a press reaches) must lie on the screen, be reachable
// by a tap and be at least 9 mm across both ways at the phone's density. The frames are kept in
// the test's working folder ("phone-frames/") to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>

#include "Devices.h"
#include "FrameSteps.h"
#include "MenuPages.h"
#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/app/Profile.h"
#include "engine/app/Runtime.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UI.h"
#include "game/menu/SettingsMenu.h"
#include "game/state/GameNames.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A page: what is switched on (the last is the one in front), the settings tab to show.
struct Page {
    const char* name;
    std::vector<const char*> shown;
    int settingsTab = -1;
};

struct Control {
    GameObject* object = nullptr;
    Rect area;  // the union of its raycast targets, pixels
};

Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

struct PhoneFrames : ::testing::Test {
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());
    const DeviceProfile& phone = *DeviceProfile::find("phone");
    std::unique_ptr<Runtime> rt;
    Renderer* renderer = nullptr;
    fs::path dir = fs::current_path() / "phone-frames";
    float smallest = 1e9f;
    std::string smallestName;

    void SetUp() override {
        RuntimeOptions o;
        o.render = true;
        o.seeded = true;
        o.seed = 11;
        phone.applyTo(o);
        o.autoRenderScale = false;  // the same frames on any machine
        rt = std::make_unique<Runtime>(o);
        renderer = rt->world().module<Renderer>();
        NEED_GPU(renderer && renderer->ready(), "no GL context for offscreen drawing");
        fs::create_directories(dir);
        Prefs::setInt(game::prefkeys::GDPRoption, 1);
    }
    void TearDown() override {
        if (!smallestName.empty())
            std::printf("smallest control: %s, %.0f px = %.1f mm\n", smallestName.c_str(), smallest,
                        smallest * 25.4f / phone.dpi);
    }
    World& w() { return rt->world(); }
    // Frames stepped undrawn; only those saved are drawn.
    void run(double seconds) {
        testsupport::stepUndrawn(*rt, *renderer, testsupport::framesIn(seconds));
    }
    // A few frames more (the renderer settles over them), the last one drawn and saved.
    void save(const std::string& name) {
        testsupport::stepToDrawn(*rt, *renderer, 20);
        const std::string file = (dir / ("phone-" + name + ".png")).string();
        ASSERT_TRUE(renderer->saveScreenshot(file));
        std::printf("frame %s\n", file.c_str());
    }

    // Every page of the scene's canvases hidden.
    void hidePages() {
        for (const char* root : testsupport::menuPageRoots())
            if (GameObject* r = w().findPath(root)) r->setActive(false);
    }
    // Shows one page of the canvas `canvasPath` alone, draws and saves it, and checks its controls.
    void showAndCheck(const char* canvasPath, const Page& page) {
        SCOPED_TRACE(page.name);
        hidePages();
        for (const char* path : page.shown) {
            GameObject* o = w().findPath(path);
            ASSERT_NE(o, nullptr) << path;
            o->setActive(true);
        }
        if (page.settingsTab >= 0)
            w().findPath(page.shown.back())->getComponent<game::SettingsMenu>()->showTab(page.settingsTab);
        run(0.2);  // fades and cross-fades are over
        save(page.name);
        checkControls(*w().findPath(canvasPath), *w().findPath(page.shown.back()));
    }

    // Every control in front (below `front`) is on screen, reachable and big enough; any other
    // control a tap can reach must be big enough too.
    void checkControls(GameObject& canvas, GameObject& front) {
        UI& ui = *UI::of(canvas);
        std::map<GameObject*, Control> controls;
        for (const UI::Node& n : ui.nodes()) {
            bool target = false;
            for (Graphic* g : n.object->getComponents<Graphic>())
                target = target || (g->raycastTarget && g->enabled());
            GameObject* owner = target ? ui.handlerFor(n.object) : nullptr;
            if (!owner) continue;
            auto [it, fresh] = controls.try_emplace(owner, Control{owner, n.screen});
            if (!fresh) it->second.area = unite(it->second.area, n.screen);
        }
        const float w = float(Screen::width()), h = float(Screen::height());
        const float least = phone.minTouchTargetPixels();
        int inFront = 0;
        for (auto& [object, c] : controls) {
            const Rect& r = c.area;
            // Reachable: a tap at its centre, or else at a point of a grid over it, lands on it.
            bool reached = false;
            for (int k = -1; k < 25 && !reached; ++k) {
                const Vec2 p = k < 0 ? r.center()
                                     : Vec2(r.x + r.width * (0.1f + 0.2f * float(k % 5)),
                                            r.y + r.height * (0.1f + 0.2f * float(k / 5)));
                if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) continue;
                GameObject* hit = ui.elementUnder(p);
                reached = hit && ui.handlerFor(hit) == object;
            }
            const bool front_ = object == &front || object->isDescendantOf(front);
            if (front_) {
                ++inFront;
                EXPECT_TRUE(reached) << object->path() << " is covered";
                EXPECT_GE(r.x, -1) << object->path();
                EXPECT_GE(r.y, -1) << object->path();
                EXPECT_LE(r.x + r.width, w + 1) << object->path();
                EXPECT_LE(r.y + r.height, h + 1) << object->path();
            }
            if (!front_ && !reached) continue;
            // The part on screen is what a finger can hit.
            const float sw = std::min(r.x + r.width, w) - std::max(r.x, 0.0f);
            const float sh = std::min(r.y + r.height, h) - std::max(r.y, 0.0f);
            EXPECT_GE(std::min(sw, sh), least)
                << object->path() << " is " << sw << "x" << sh << " px; a finger needs "
                << least << " px (" << DeviceProfile::kMinTouchTargetMm << " mm)";
            if (std::min(sw, sh) < smallest) {
                smallest = std::min(sw, sh);
                smallestName = object->path();
            }
            std::printf("  %-50s %5.0f x %4.0f px  %4.1f x %4.1f mm\n", object->path().c_str(), sw, sh,
                        sw * 25.4f / phone.dpi, sh * 25.4f / phone.dpi);
        }
        EXPECT_GT(inFront, 0) << front.path() << " shows no control";
    }
};

}  // namespace

TEST_F(PhoneFrames, EveryMenuPageHasBigEnoughControlsOnScreen) {
    EXPECT_EQ(Screen::width(), 2400);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_FLOAT_EQ(Screen::dpi(), 420);
    ASSERT_TRUE(rt->loadScene("Menu"));
    run(1.0);
    const Page pages[] = {
        {"menu-main", {"Canvas/MainMenu"}},
        {"menu-levels", {"Canvas/LevelsMenu"}},
        {"menu-levels-unlock", {"Canvas/LevelsMenu", "Canvas/LevelsMenu/UnlockOffer2"}},
        {"menu-difficulty", {"Canvas/DifficultyMenu"}},
        {"menu-points", {"Canvas/PointsMenu"}},
        {"menu-points-reward", {"Canvas/PointsMenu", "Canvas/PointsMenu/Dialog/Reward"}},
        {"menu-help", {"Canvas/HelpMenu"}},
        {"menu-consent", {"Canvas/Consent"}},
        {"menu-quit", {"Canvas/QuitMenu"}},
        {"menu-settings-0", {"Canvas/Settings"}, 0},
        {"menu-settings-1", {"Canvas/Settings"}, 1},
        {"menu-settings-2", {"Canvas/Settings"}, 2},
    };
    for (const Page& p : pages) showAndCheck("Canvas", p);
    // A phone has no keys, mouse or controller to set.
    EXPECT_EQ(w().findPath("Canvas/Settings/Dialog/Tabs/Keys"), nullptr);
    EXPECT_NE(w().findPath("Canvas/Settings/Dialog/Tabs/Sound"), nullptr);

    // The house promotions shown between a level and the menu, over the menu.
    for (const char* prefab : {"HouseAdInterstitial", "HouseAdRewarded"}) {
        SCOPED_TRACE(prefab);
        GameObject* ad = SceneBuilder(w()).instantiate(prefab);
        ASSERT_NE(ad, nullptr);
        run(0.2);
        save(std::string("menu-") + prefab);
        checkControls(*ad, *ad);
        destroy(*ad);
        rt->step();
    }
}

TEST_F(PhoneFrames, ALevelsHudAndItsPagesHaveBigEnoughControlsOnScreen) {
    ASSERT_TRUE(rt->loadScene("Level1"));
    run(4.5);  // the fade from black is over
    // In play: the joystick, the look area and the options button, under both canvases.
    hidePages();
    save("level-play");
    for (const char* canvas : {"Player/PlayerUI", "LevelHud"})
        checkControls(*w().findPath(canvas), *w().findPath(canvas));

    const Page pages[] = {
        {"level-options", {"LevelHud/Options"}},
        {"level-help", {"LevelHud/Help"}},
        {"level-are-you-sure", {"LevelHud/AreYouSure"}},
        {"level-quit", {"LevelHud/QuitMenu"}},
        {"level-settings-0", {"LevelHud/Settings"}, 0},
        {"level-settings-1", {"LevelHud/Settings"}, 1},
        {"level-settings-2", {"LevelHud/Settings"}, 2},
    };
    for (const Page& p : pages) showAndCheck("LevelHud", p);
}
