// The player's settings: kept in the store, put into effect at once, and the page that
// changes them, walked with touches and with a controller.
#include <filesystem>
#include <vector>

#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "game/menu/DeviceHelp.h"
#include "game/menu/SettingsMenu.h"
#include "game/state/GameSettings.h"
#include "menu_fixture.h"

using namespace engine;
using namespace game;

namespace {
struct SettingsPage : menutest::MenuScene {
    // A key pressed and let go, a frame each.
    void press(Key k) {
        Input::Driver::key(k, true);
        rt.step();
        Input::Driver::key(k, false);
        rt.step();
    }
    // Highlights the n-th button from the top of the page shown and presses it.
    // The first move shows the highlight on the page's first button; then the moves, then A.
    void choose(const std::vector<Key>& moves) {
        press(Key::Down);
        for (Key k : moves) press(k);
        press(Key::PadA);
    }
};
}  // namespace

TEST(Settings, EachPersistsIsClampedWithOneWarningAndDefaultsWhenMissing) {
    const auto file = std::filesystem::temp_directory_path() / "vorrelle_settings_test.prefs";
    std::filesystem::remove(file);
    Prefs::open(file.string());
    struct Case {
        const Setting& setting;
        std::int32_t kept, tooLow, tooHigh;
    };
    const Case cases[] = {
        {settings::brightness, 30, -101, 500},
        {settings::masterVolume, 40, -1, 101},
        {settings::musicVolume, 0, -50, 1000},
        {settings::effectsVolume, 70, -5, 200},
        {settings::captions, 1, -1, 2},
        {settings::captionSize, 2, -3, 3},
        {settings::invertLook, 1, -1, 7},
        {settings::touchSensitivity, 220, 5, 601},
        {settings::mouseSensitivity, 150, 9, 301},
        {settings::stickSensitivity, 60, 0, 900},
        {settings::fieldOfView, 75, 10, 179},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings::read(c.setting), c.setting.defaultValue) << c.setting.key;
    for (const Case& c : cases) settings::write(c.setting, c.kept);
    Prefs::open(file.string());  // the next start of the game
    for (const Case& c : cases) EXPECT_EQ(settings::read(c.setting), c.kept) << c.setting.key;

    for (const Case& c : cases)
        for (const std::int32_t stored : {c.tooLow, c.tooHigh}) {
            SCOPED_TRACE(std::string(c.setting.key) + " " + std::to_string(stored));
            Prefs::open(file.string());
            Prefs::setInt(c.setting.key, stored);
            LogCapture log;
            const std::int32_t want = stored < c.setting.min ? c.setting.min : c.setting.max;
            EXPECT_EQ(settings::read(c.setting), want);
            EXPECT_EQ(settings::read(c.setting), want);  // read at each use, warned once
            EXPECT_EQ(log.warningCount(), 1);
            EXPECT_TRUE(log.containsWarning("Setting \"" + std::string(c.setting.key) +
                                            "\" holds " + std::to_string(stored)));
        }
    // Writing keeps values in range, too.
    settings::write(settings::fieldOfView, 500);
    EXPECT_EQ(Prefs::getInt(settings::fieldOfView.key), settings::fieldOfView.max);
    Prefs::open("");
    std::filesystem::remove(file);
}

TEST_F(SettingsPage, ChangesTakeEffectAtOnceAndEffectsVolumeLeavesTheMusic) {
    open();
    click("MainMenu/Settings");
    EXPECT_TRUE(shown("Settings"));
    EXPECT_FALSE(shown("MainMenu"));
    EXPECT_EQ(label("Settings/Dialog/Rows/Brightness/Value"), "0");

    click("Settings/Dialog/Rows/Brightness/More");
    click("Settings/Dialog/Rows/Brightness/More");
    EXPECT_EQ(Prefs::getInt(settings::brightness.key), 20);
    EXPECT_EQ(label("Settings/Dialog/Rows/Brightness/Value"), "+20");
    EXPECT_FLOAT_EQ(RenderSettings::brightness(), 0.2f);
    // The calibration mark is drawn through the same curve as the frame.
    const float mark =
        at("Settings/Dialog/Calibration/Picture/Mark").getComponent<Image>()->color.r;
    EXPECT_FLOAT_EQ(mark, RenderSettings::applyBrightness(SettingsMenu::kMarkShade));
    EXPECT_GT(mark, SettingsMenu::kMarkShade);

    for (int i = 0; i < 12; ++i) click("Settings/Dialog/Rows/Effects/Less");
    EXPECT_EQ(Prefs::getInt(settings::effectsVolume.key), 0);
    EXPECT_EQ(label("Settings/Dialog/Rows/Effects/Value"), "0 %");
    sounds();
    click("Settings/Dialog/Rows/Effects/More");  // the click starts while effects are silent
    const auto& log = Audio::current()->playLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().volume, 0.0f);
    bool music = false;
    for (const VoiceInfo& v : Audio::current()->voices())
        if (v.source == "Music") {
            music = true;
            EXPECT_GT(v.settings.gain, 0.4f);
        }
    EXPECT_TRUE(music);

    RenderSettings::setBrightness(0);
    click("Settings/Dialog/Back");
    EXPECT_TRUE(shown("MainMenu"));
    EXPECT_FALSE(shown("Settings"));
}

// The d-pad, A and B alone reach every page of the main menu (Play above two columns) and
// come back from each.
TEST_F(SettingsPage, ControllerButtonsReachEveryPageAndBack) {
    open();
    const std::pair<std::vector<Key>, std::string> pages[] = {
        {{}, "LevelsMenu"},
        {{Key::Down}, "PointsMenu"},
        {{Key::Down, Key::Right}, "HelpMenu"},
        {{Key::Down, Key::Down}, "Settings"}};
    for (const auto& [moves, page] : pages) {
        SCOPED_TRACE(page);
        choose(moves);
        EXPECT_TRUE(shown(page));

        EXPECT_FALSE(shown("MainMenu"));
        press(Key::PadB);
        EXPECT_TRUE(shown("MainMenu"));
        EXPECT_FALSE(shown(page));
    }
    // Deeper: a level card leads to the difficulty page; B walks back out one page at a time.
    choose({});
    choose({});
    EXPECT_TRUE(shown("DifficultyMenu"));
    press(Key::PadB);
    EXPECT_TRUE(shown("LevelsMenu"));
    press(Key::PadB);
    EXPECT_TRUE(shown("MainMenu"));

    // The settings tabs and a row's buttons: right from "Picture & sound" to "Controls".
    choose({Key::Down, Key::Down});
    press(Key::Up);  // from the brightness row's button up to the tabs
    press(Key::Right);
    press(Key::PadA);
    EXPECT_EQ(at("Settings").getComponent<SettingsMenu>()->shownTab(), 1);
    EXPECT_TRUE(rt.world().findPath("Canvas/Settings/Dialog/Rows/Invert look"));
}

// A key binding is chosen by pressing the key; Escape leaves the binding as it was.
TEST_F(SettingsPage, KeyBindingsAreChosenByPressingTheKey) {
    open();
    click("MainMenu/Settings");
    at("Settings").getComponent<SettingsMenu>()->showTab(2);
    rt.step();
    EXPECT_EQ(label("Settings/Dialog/Rows/Forward/Key/Label"), "W");
    click("Settings/Dialog/Rows/Forward/Key");
    EXPECT_EQ(label("Settings/Dialog/Rows/Forward/Key/Label"), "Press a key");
    press(Key::I);
    EXPECT_EQ(settings::readKey(settings::keyForward), Key::I);
    EXPECT_EQ(label("Settings/Dialog/Rows/Forward/Key/Label"), "I");
    click("Settings/Dialog/Rows/Run/Key");
    press(Key::Escape);
    EXPECT_EQ(settings::readKey(settings::keyRun), Key::LeftShift);
}

// Binding a key another action holds swaps the two, and the page shows both; Reset to defaults
// puts every key back.
TEST_F(SettingsPage, KeyBindingsSwapAndResetToDefaults) {
    open();
    click("MainMenu/Settings");
    click("Settings/Dialog/Tabs/Keys");
    click("Settings/Dialog/Rows/Back/Key");
    press(Key::D);  // Right's key
    EXPECT_EQ(settings::readKey(settings::keyBack), Key::D);
    EXPECT_EQ(settings::readKey(settings::keyRight), Key::S);
    EXPECT_EQ(label("Settings/Dialog/Rows/Back/Key/Label"), "D");
    EXPECT_EQ(label("Settings/Dialog/Rows/Right/Key/Label"), "S");
    click("Settings/Dialog/Rows/Run/Key");
    press(Key::Num5);  // a key nobody holds moves alone
    EXPECT_EQ(settings::readKey(settings::keyRun), Key::Num5);
    EXPECT_EQ(settings::readKey(settings::keyRight), Key::S);

    click("Settings/Dialog/Rows/Reset");
    const std::pair<const char*, const char*> defaults[] = {
        {"Forward", "W"}, {"Back", "S"}, {"Left", "A"}, {"Right", "D"}, {"Open door", "E"}};
    for (const auto& [row, key] : defaults)
        EXPECT_EQ(label(std::string("Settings/Dialog/Rows/") + row + "/Key/Label"), key) << row;
    EXPECT_EQ(settings::readKey(settings::keyRun), Key::LeftShift);
}

// The shown tab stands out from the others, and an on/off setting is one switch.
TEST_F(SettingsPage, TabsShowWhichIsOpenAndOnOffSettingsAreSwitches) {
    open();
    click("MainMenu/Settings");
    auto tint = [&](const char* tab) {
        return at(std::string("Settings/Dialog/Tabs/") + tab).getComponent<Image>()->color;
    };
    for (const char* tab : {"Controls", "Keys", "Picture & sound"}) {
        SCOPED_TRACE(tab);
        click(std::string("Settings/Dialog/Tabs/") + tab);
        for (const char* other : {"Picture & sound", "Controls", "Keys"}) {
            if (std::string(other) != tab) {
                EXPECT_NE(tint(tab), tint(other)) << other;
            }
        }
    }
    EXPECT_FALSE(rt.world().findPath("Canvas/Settings/Dialog/Rows/Captions/Less"));
    EXPECT_EQ(label("Settings/Dialog/Rows/Captions/Switch/Label"), "Off");
    click("Settings/Dialog/Rows/Captions/Switch");
    EXPECT_EQ(settings::read(settings::captions), 1);
    EXPECT_EQ(label("Settings/Dialog/Rows/Captions/Switch/Label"), "On");
    click("Settings/Dialog/Rows/Captions/Switch");
    EXPECT_EQ(settings::read(settings::captions), 0);
}

// The help page speaks of the device used last, with the keys as bound.
TEST_F(SettingsPage, HelpShowsTheControlsOfTheDeviceInUse) {
    open();
    settings::writeKey(settings::keyInteract, Key::F);
    click("MainMenu/Help");
    auto* help = at("HelpMenu/Dialog/Body").getComponent<DeviceHelp>();
    ASSERT_TRUE(help);
    const std::pair<Input::Device, std::string> cases[] = {
        {Input::Device::Touch, "Tap a door"},
        {Input::Device::KeyboardMouse, "press F, to open"},
        {Input::Device::Controller, "[A] opens the door"}};
    for (const auto& [device, words] : cases) {
        Input::Driver::noteDevice(device);
        rt.step();
        EXPECT_NE(label("HelpMenu/Dialog/Body").find(words), std::string::npos) << words;
    }
    Input::Driver::noteDevice(Input::Device::Touch);
}
