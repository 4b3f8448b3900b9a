// Drawn frames of the first cellar and of the menu, offscreen (skipped where no GL context can
// be made): the picture is not black, the flashlight lights the middle of the view, and the key
// and book digits stand where the level's HUD places them and show there. The frames of a failed
// check are kept as PNG files to be looked at.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "Devices.h"
#include "FrameSteps.h"
#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/app/Runtime.h"
#include "engine/core/Assets.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

using testsupport::Frame;

constexpr int kWidth = 640, kHeight = 360;

json child(const json& node, const std::string& name) {
    for (const json& c : node.value("children", json::array()))
        if (c.value("name", "") == name) return c;
    return json();
}
json rectOf(const json& node) {
    for (const json& c : node.value("components", json::array()))
        if (c.value("type", "") == "RectTransform") return c;
    return json();
}
// Where a prefab's point-anchored rectangles put `path` (names below the canvas root), in
// canvas units from the lower left of a canvas `size` large.
Rect placed(const json& root, const std::vector<std::string>& path, Vec2 size) {
    Rect parent(0, 0, size.x, size.y);
    json node = root;
    for (const std::string& name : path) {
        node = child(node, name);
        const json rt = rectOf(node);
        auto v2 = [&](const char* key, Vec2 fallback) {
            return rt.contains(key) ? Vec2(rt[key][0].get<float>(), rt[key][1].get<float>())
                                    : fallback;
        };
        const Vec2 anchor = v2("anchorMin", Vec2(0.5f));
        EXPECT_EQ(anchor, v2("anchorMax", Vec2(0.5f)))
            << name << ": stretched rectangles are not worked out here";
        const Vec2 pivot = v2("pivot", Vec2(0.5f)), box = v2("sizeDelta", Vec2(100));
        const Vec2 at = parent.min() + anchor * parent.size() + v2("anchoredPosition", Vec2(0));
        parent = Rect(at.x - pivot.x * box.x, at.y - pivot.y * box.y, box.x, box.y);
    }
    return parent;
}

struct Drawn : ::testing::Test {
    ScriptedAds& ads = Ads::install(std::make_unique<ScriptedAds>());
    std::unique_ptr<Runtime> rt;
    Renderer* renderer = nullptr;
    fs::path dir = fs::temp_directory_path() / ("vorrelle-frames-" + std::to_string(::getpid()));

    void SetUp() override {
        RuntimeOptions o;
        o.render = true;
        o.width = kWidth;
        o.height = kHeight;
        o.seeded = true;
        o.seed = 5;
        rt = std::make_unique<Runtime>(o);
        renderer = rt->world().module<Renderer>();
        NEED_GPU(renderer && renderer->ready(), "no GL context for offscreen drawing");
        fs::create_directories(dir);
        Prefs::setInt("GDPRoption", 1);  // no consent question over the menu
    }
    // The frames are kept only when something failed.
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }
    // Frames stepped undrawn; only those judged are drawn, as the runner draws them, with
    // their user-interface layer.
    void run(double seconds) {
        testsupport::stepUndrawn(*rt, *renderer, testsupport::framesIn(seconds));
    }
    // Draws one more frame, saves it and reads it back.
    Frame draw(const std::string& name) {
        testsupport::stepToDrawn(*rt, *renderer, 1);
        Frame f;
        f.rgba = renderer->readPixels(f.w, f.h);
        renderer->saveScreenshot((dir / (name + ".png")).string());
        return f;
    }
    std::string saved(const std::string& name) const {
        return "frame saved as " + (dir / (name + ".png")).string();
    }
    Rect screenRect(const std::string& path) {
        GameObject* o = rt->world().findPath(path);
        auto* r = o ? o->getComponent<RectTransform>() : nullptr;
        EXPECT_NE(r, nullptr) << path;
        return r ? r->screenRect() : Rect();
    }
};

}  // namespace

TEST_F(Drawn, Level1ShowsTheCellarInTheFlashlightWithTheCountersInTheirPlaces) {
    ASSERT_TRUE(rt->loadScene("Level1"));
    run(4.5);  // the fade from black is over
    const Frame lit = draw("level1");
    ASSERT_EQ(lit.w, kWidth);
    EXPECT_GT(lit.mean(), 3) << saved("level1");

    // The flashlight: the view below the middle is much brighter than the corners, and goes
    // dark without it.
    const Rect lowMiddle(0.35f * kWidth, 0.2f * kHeight, 0.3f * kWidth, 0.3f * kHeight);
    EXPECT_GT(lit.mean(lowMiddle), lit.corners(10) + 10) << saved("level1");
    GameObject* flashlight = rt->world().findPath("Player/Head/HeadBob/Main Camera/Flashlight");
    ASSERT_NE(flashlight, nullptr);
    flashlight->getComponent<Light>()->setEnabled(false);
    const Frame dark = draw("level1-no-flashlight");
    EXPECT_LT(dark.mean(lowMiddle), lit.mean(lowMiddle) * 0.5f) << saved("level1-no-flashlight");

    // The digits stand where the HUD prefab puts them and stand out from what is around them.
    auto text = Assets::readText("prefabs/LevelHud.json");
    ASSERT_TRUE(text.has_value());
    const json hud = json::parse(*text);
    const float scale = rt->world().findPath("LevelHud")->getComponent<Canvas>()->scale();
    ASSERT_GT(scale, 0);
    for (const char* counter : {"Keys", "Books"}) {
        const Rect want = placed(hud, {counter, "Digit"}, Vec2(kWidth, kHeight) / scale);
        const Rect got = screenRect(std::string("LevelHud/") + counter + "/Digit");
        EXPECT_NEAR(got.x, want.x * scale, 0.5f) << counter;
        EXPECT_NEAR(got.y, want.y * scale, 0.5f) << counter;
        EXPECT_NEAR(got.width, want.width * scale, 0.5f) << counter;
        EXPECT_NEAR(got.height, want.height * scale, 0.5f) << counter;
        EXPECT_GT(lit.contrast(got), 15) << counter << " digit; " << saved("level1");
    }
}

TEST_F(Drawn, TheMenuIsNotBlackAndShowsItsPlayButton) {
    ASSERT_TRUE(rt->loadScene("Menu"));
    run(1.0);
    const Frame f = draw("menu");
    EXPECT_GT(f.mean(), 3) << saved("menu");
    EXPECT_GT(f.contrast(screenRect("Canvas/MainMenu/Play"), 10), 8) << saved("menu");
}
