/*
 * Drives the menu scene through its own buttons and reads the result back as visible pages, label
 * texts, played clips and the stored balance. A test first calls open(), which stores the balance
 * and unlock flags, loads the scene and runs a frame; the lookups by path need that scene. click()
 * presses a button and steps once more, so pages(), label() and balance() can be checked right
 * after it. sounds() empties the play log as it reads it, so a call reports the clips since the
 * previous one.
 */
#pragma once
// The real menu scene, with stand-ins for the level scenes (so that a load can be seen), a
// scripted advertising service, null audio and an in-memory preference store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildSettings.h"
#include "TestAssets.h"
#include "engine/Engine.h"
#include "engine/ads/AdsService.h"
#include "engine/app/Runtime.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/state/GameNames.h"

namespace menutest {

struct MenuScene : ::testing::Test {
    testsupport::TempAssets assets{"menu"};
    // options() reads assets, and members are initialised in declaration order, so assets has to
    // stay declared above rt.
    engine::Runtime rt{options()};
    engine::ScriptedAds& ads = engine::Ads::install(std::make_unique<engine::ScriptedAds>());

    engine::RuntimeOptions options() {
        engine::RuntimeOptions o = assets.options();
        o.assetRoots.push_back(buildsettings::sourceAssetDir);
        o.assetRoots.push_back(buildsettings::generatedAssetDir);
        return o;
    }
    void SetUp() override {
        for (const char* level : {"Level1", "Level2", "Level3"})
            assets.file(std::string("scenes/") + level + ".json",
                        R"({"objects": [{"name": "Cellar"}]})");
        engine::Prefs::setInt(game::prefkeys::GDPRoption, 1);
    }
    // A test may end with a menu still holding the time scale at 0, so normal speed is put back
    // here.
    void TearDown() override { engine::Time::setTimeScale(1); }

    // Loads the menu with the given balance and unlock flags stored.
    void open(std::int32_t balance = 0, std::int32_t lv2 = 0, std::int32_t lv3 = 0) {
        engine::Prefs::setInt(game::prefkeys::stcPoints, balance);
        engine::Prefs::setInt(game::prefkeys::lv2Unlocked, lv2);
        engine::Prefs::setInt(game::prefkeys::lv3Unlocked, lv3);
        // A failed ASSERT leaves open() but not the calling test, which carries on with its next
        // line.
        ASSERT_TRUE(rt.loadScene("Menu"));
        rt.step();
        engine::Audio::current()->clearPlayLog();
    }
    engine::GameObject& at(const std::string& path) {
        engine::GameObject* o = rt.world().findPath("Canvas/" + path);
        // Menu paths are found below Canvas, so "MainMenu/Play" is enough; "LevelHud/Options" has
        // its own root and is found by this second lookup.
        if (!o) o = rt.world().findPath(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    bool shown(const std::string& path) { return at(path).activeInHierarchy(); }
    engine::Button& button(const std::string& path) {
        return *at(path).getComponent<engine::Button>();
    }
    // A click as the player makes it, then one frame.
    void click(const std::string& path) {
        ASSERT_TRUE(button(path).isActiveAndEnabled()) << path << " is not on screen";
        button(path).click();
        rt.step();
    }
    std::string label(const std::string& path) {
        return at(path).getComponent<engine::Text>()->text;
    }
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (auto& r : engine::Audio::current()->playLog()) out.push_back(r.clip);
        engine::Audio::current()->clearPlayLog();
        return out;
    }
    // The pages of the menu that are on screen now, in scene order.
    std::vector<std::string> pages() {
        // An overlay is listed after the page it lies on, so an unlock offer gives two entries:
        // LevelsMenu, then LevelsMenu/UnlockOffer2.
        std::vector<std::string> out;
        for (const char* p :
             {"MainMenu", "LevelsMenu", "LevelsMenu/UnlockOffer2", "LevelsMenu/UnlockOffer3",
              "LevelsMenu/NotEnough", "DifficultyMenu", "PointsMenu", "PointsMenu/Dialog/Reward",
              "PointsMenu/Dialog/NetworkProblem", "HelpMenu", "Consent", "QuitMenu"})
            if (shown(p)) out.push_back(p);
        return out;
    }
    static std::int32_t balance() { return engine::Prefs::getInt(game::prefkeys::stcPoints); }
};

inline const std::string kClick = "sounds/menu_click.wav";
inline const std::string kBack = "sounds/menu_back.wav";
inline const std::string kDifficulty = "sounds/whisper.wav";

}  // namespace menutest
