#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/GameSettings.h"

namespace game {

// The settings page, the same in the menu and in a level's options: three tabs (picture and
// sound, controls, keys), each a column of rows with a name, the value and − / + buttons (or,
// for keys, a button that waits for the next key pressed). On a touch-only device (a phone)
// the page has no mouse, controller or key settings, and its buttons take a finger (9 mm at
// a phone's density): the tabs are picture, sound and controls, three rows at most. Every change is written to the
// store at once and put into effect by ApplySettings and PlayerSettings, which read it there.
// Brightness comes with a calibration picture: a mark a shade above black, drawn through the
// same curve as the frame, to be adjusted until it is barely visible. The rows are built in
// code from the table in SettingsMenu.cpp; the page object brings the dialog and Back button.
class SettingsMenu : public engine::Component {
  public:
    engine::Ref<engine::GameObject> rows;         // filled with the rows of the shown tab
    engine::Ref<engine::GameObject> tabs;         // filled with the tab buttons
    engine::Ref<engine::GameObject> returnTo;     // shown again when the page closes (openOver)
    engine::Ref<engine::GameObject> calibration;  // shown with the picture tab
    engine::Ref<engine::Image> calibrationMark;
    engine::Ref<engine::GameObject> ljudHolder;  // menu sounds (default: the scene's)
    bool pcSettings = true;                      // mouse, controller, field of view and keys

    static constexpr float kRowHeight = 62;
    static constexpr float kButtonHeight = 56;
    static constexpr float kTouchRowHeight = 102;
    static constexpr float kTouchButtonHeight = 92;
    // The calibration mark's shade, and its background's (pure black).
    static constexpr float kMarkShade = 0.02f;

    // Opens the page over a page of its parent (a path from there), which is hidden meanwhile.
    void openOver(const std::string& page);
    void open();
    void close();
    void showTab(int tab);
    int shownTab() const { return tab_; }
    // Key rows: the row waiting for a key, or -1.
    int waitingRow() const { return waiting_; }
    // Escape belongs to a key row this frame: one waits for a key, or the press just ended a
    // wait (and must do nothing else).
    static bool tookEscape();

    void awake() override;
    void update() override;

    static void describe(engine::Fields<SettingsMenu>& f) {
        f.field("rows", &SettingsMenu::rows)
            .field("tabs", &SettingsMenu::tabs)
            .field("returnTo", &SettingsMenu::returnTo)
            .field("calibration", &SettingsMenu::calibration)
            .field("calibrationMark", &SettingsMenu::calibrationMark)
            .field("ljudHolder", &SettingsMenu::ljudHolder)
            .field("pcSettings", &SettingsMenu::pcSettings)
            .op("openOver", &SettingsMenu::openOver)
            .op("open", &SettingsMenu::open)
            .op("close", &SettingsMenu::close)
            .op("showTab", &SettingsMenu::showTab);
    }

  private:
    struct Row {
        Row(const Setting* s, const char* n, int st, std::function<std::string(int)> sh,
            bool key = false)
            : setting(s), name(n), step(st), show(std::move(sh)), isKey(key) {}
        const Setting* setting;
        const char* name;
        int step;
        std::function<std::string(int)> show;
        bool isKey;
        engine::Ref<engine::Text> value;
        engine::Ref<engine::Image> knob;  // a switch's
    };
    void build();
    void buildTabs();
    void change(size_t row, int direction);
    void refresh();
    void click();
    void store(const Setting& s, int value);

    std::vector<Row> rows_;
    int tab_ = 0;
    int waiting_ = -1;
    bool tabsBuilt_ = false;
    std::vector<std::pair<engine::Ref<engine::Image>, engine::Ref<engine::Text>>> tabButtons_;
    static inline std::int64_t escapeFrame_ = -1;
};

}  // namespace game
