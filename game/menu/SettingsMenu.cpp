/*
 * Builds the settings page in code and keeps it in step with the settings store. Opening the page
 * or choosing a tab goes through showTab(), which has build() replace all rows; refresh() then
 * writes the stored values into them. The − and + buttons and the switches go through change() and
 * store(), while a key row only sets waiting_ and leaves update() to catch the key. Listeners hold
 * a row's index, not its address, because rows_ is refilled on every build.
 */
#include "game/menu/SettingsMenu.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/MenuSounds.h"
#include "game/menu/MenuCalls.h"
#include "game/player/CameraFollowExample.h"
#include "game/state/saveSensitivityData.h"

namespace game {
using engine::GameObject;
using engine::Vec2;

namespace {
// The position of a name is the tab number that build() branches on, so names and branches must
// change together. "Keys" gets a button only when pcSettings is set.
constexpr const char* kTabNames[] = {"Picture & sound", "Controls", "Keys"};
constexpr const char* kTouchTabNames[] = {"Picture", "Sound", "Controls"};

// The key rows, in their order on the page.
const std::pair<const Setting*, const char*> kKeyRows[] = {
    {&settings::keyForward, "Forward"}, {&settings::keyBack, "Back"},
    {&settings::keyLeft, "Left"},       {&settings::keyRight, "Right"},
    {&settings::keyInteract, "Open door"}, {&settings::keyRun, "Run"}};

bool touchOnly() { return engine::Input::touchOnly(); }

// A height of 0 keeps the present height; the width is kept in either case.
void moveRect(GameObject* o, Vec2 position, float height = 0) {
    if (!o) return;
    if (auto* r = o->getComponent<engine::RectTransform>()) {
        r->setAnchoredPosition(position);
        if (height > 0) r->setSizeDelta({r->sizeDelta.x, height});
    }
}
const engine::Color kNameColour(0xd8 / 255.0f, 0xcd / 255.0f, 0xbb / 255.0f, 1);
const engine::Color kValueColour(0xe8 / 255.0f, 0xd8 / 255.0f, 0xd2 / 255.0f, 1);
// The shown tab stands out; the others sit back.
const engine::Color kTabShown(1, 1, 1, 1);
const engine::Color kTabOther(0.45f, 0.42f, 0.40f, 1);
const engine::Color kTabShownLabel(0xa3 / 255.0f, 0x17 / 255.0f, 0x0f / 255.0f, 1);
const engine::Color kSwitchOn(0xa3 / 255.0f, 0x17 / 255.0f, 0x0f / 255.0f, 1);
const engine::Color kSwitchOff(0.25f, 0.23f, 0.22f, 1);

// Both anchors are one point, so the size is the object's own and does not stretch with the
// parent. refresh() relies on this when it reads a switch's sizeDelta as its width and height.
GameObject& place(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 size,
                  Vec2 position) {
    GameObject& o = parent.world()->createObject(name, &parent);
    auto& r = o.addComponent<engine::RectTransform>();
    r.setAnchors(anchor, anchor);
    r.pivot = pivot;
    r.setSizeDelta(size);
    r.setAnchoredPosition(position);
    return o;
}

engine::Text& label(GameObject& o, const std::string& text, int size, engine::TextAnchor align,
                    const engine::Color& colour, bool bold) {
    auto& t = o.addComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    t.color = colour;
    t.bold = bold;
    return t;
}

// Hangs from the parent's top left corner with the pivot at the middle of its own left edge: x is
// the left edge and y, negative downwards, the vertical centre. Pass caption when the text has to
// be rewritten later.
engine::Button& button(GameObject& parent, const std::string& name, const std::string& text,
                       Vec2 size, Vec2 position, engine::Text** caption = nullptr) {
    GameObject& o = place(parent, name, {0, 1}, {0, 0.5f}, size, position);
    o.addComponent<engine::Image>().sprite = engine::Texture::load("textures/ui_button.png");
    auto& b = o.addComponent<engine::Button>();
    GameObject& l = place(o, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0});
    engine::Text& t = label(l, text, 27, engine::TextAnchor::MiddleCenter, kNameColour, true);
    if (caption) *caption = &t;
    return b;
}

std::string percent(int v) {
    return std::to_string(v) + " %";
}
std::string onOff(int v) {
    return v ? "On" : "Off";
}
// Only positive values need a sign added: 10 gives "+10", 0 gives "0", and -10 brings its own
// minus.
std::string signedNumber(int v) {
    return (v > 0 ? "+" : "") + std::to_string(v);
}
}  // namespace

void SettingsMenu::awake() {
    if (!rows) engine::Log::warning("SettingsMenu on ", gameObject().path(), " has no rows object");
}

// The page is looked up by name among this object's siblings. If it is missing the settings open
// all the same, but nothing is hidden now or shown again on close.
void SettingsMenu::openOver(const std::string& page) {
    GameObject* parent = gameObject().parent();
    returnTo = parent ? parent->findChild(page) : nullptr;
    if (!returnTo)
        engine::Log::warning("SettingsMenu on ", gameObject().path(), ": no page \"", page,
                             "\" beside it");
    open();
}

void SettingsMenu::open() {
    // Looked up before the click below, which needs the holder, and only while none is set.
    if (!ljudHolder)
        if (auto* sounds = engine::World::current()->findComponent<MenuSounds>())
            ljudHolder = &sounds->gameObject();
    buttonClick(ljudHolder);
    gameObject().setActive(true);
    hide(returnTo);
    showTab(0);
}

void SettingsMenu::close() {
    buttonClick(ljudHolder);
    // A wait for a key must not outlast the page, since tookEscape() judges by waiting_.
    waiting_ = -1;
    gameObject().setActive(false);
    show(returnTo);
}

void SettingsMenu::showTab(int tab) {
    // Has to agree with the count in buildTabs(). With two tabs a request for tab 2 is clamped to
    // 1, so build() cannot reach the key rows without pcSettings.
    const int tabCount = pcSettings || touchOnly() ? 3 : 2;
    tab_ = std::clamp(tab, 0, tabCount - 1);
    // Cleared before build(), because waiting_ is an index into the old rows; kept, it could mark
    // an unrelated row of the new tab.
    waiting_ = -1;
    build();
    for (size_t i = 0; i < tabButtons_.size(); ++i) {
        const bool shown = static_cast<int>(i) == tab_;
        if (engine::Image* image = tabButtons_[i].first.get())
            image->color = shown ? kTabShown : kTabOther;
        if (engine::Text* caption = tabButtons_[i].second.get())
            caption->color = shown ? kTabShownLabel : kNameColour;
    }
}

void SettingsMenu::buildTabs() {
    // Tabs are made once and outlive the rows, so the tab button being clicked is not destroyed by
    // the showTab() it calls. Without a tabs object the flag stays false and a later build tries
    // again.
    if (tabsBuilt_ || !tabs) return;
    tabsBuilt_ = true;
    const bool touch = touchOnly();
    const int count = pcSettings || touch ? 3 : 2;
    const float width = 270, gap = 20, height = touch ? kTouchButtonHeight : kButtonHeight;
    // Centres the strip on its parent. Three tabs take 3 * 270 + 2 * 20 = 850, so they start at
    // -425, -135 and 155; two take 560 and start at -280 and 10.
    const float left = -(count * width + (count - 1) * gap) / 2;
    if (touch) {
        // Finger-sized tabs and Back: the tabs lower, the rows below them, Back lower too.
        moveRect(tabs.get(), {0, -130}, height);
        moveRect(rows.get(), {-480, -190});
        moveRect(calibration.get(), {340, -200});
        if (GameObject* dialog = tabs->parent()) moveRect(dialog->findChild("Back"), {0, 70}, height);
    }
    const char* const* names = touch ? kTouchTabNames : kTabNames;
    for (int i = 0; i < count; ++i) {
        GameObject& o = place(*tabs, names[i], {0.5f, 0.5f}, {0, 0.5f}, {width, height},
                              {left + i * (width + gap), 0});
        auto& image = o.addComponent<engine::Image>();
        image.sprite = engine::Texture::load("textures/ui_button.png");
        auto& b = o.addComponent<engine::Button>();
        b.onClick.addListener([this, i] {
            buttonClick(ljudHolder);
            showTab(i);
        });
        GameObject& l = place(o, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {width, height}, {0, 0});
        engine::Text& caption =
            label(l, names[i], 24, engine::TextAnchor::MiddleCenter, kNameColour, true);
        tabButtons_.emplace_back(&image, &caption);
    }
}

void SettingsMenu::build() {
    buildTabs();
    if (!rows) return;
    // The entries in rows_ refer to labels and knobs of these objects, so both are thrown away
    // together.
    for (GameObject* c : rows->children()) engine::destroy(*c);
    rows_.clear();
    namespace s = settings;
    auto fov = [](int v) { return std::to_string(v) + "°"; };
    auto size = [](int v) { return std::string(v == 0 ? "Small" : v == 1 ? "Medium" : "Large"); };
    // Each entry gives the setting, its name, the step of one press and the function that turns
    // the value into text. Touch spreads over two tabs what the desktop shows on its first.
    if (touchOnly()) {
        if (tab_ == 0)
            rows_ = {{&s::brightness, "Brightness", 10, signedNumber},
                     {&s::captions, "Captions", 1, onOff},
                     {&s::captionSize, "Caption size", 1, size}};
        else if (tab_ == 1)
            rows_ = {{&s::masterVolume, "Volume", 10, percent},
                     {&s::musicVolume, "Music", 10, percent},
                     {&s::effectsVolume, "Effects", 10, percent}};
        else
            rows_ = {{&s::invertLook, "Invert look", 1, onOff},
                     {&s::touchSensitivity, "Touch look speed", 10,
                      [](int v) { return std::to_string(v); }}};
    } else if (tab_ == 0) {
        rows_ = {{&s::brightness, "Brightness", 10, signedNumber},
                 {&s::masterVolume, "Volume", 10, percent},
                 {&s::musicVolume, "Music", 10, percent},
                 {&s::effectsVolume, "Effects", 10, percent},
                 {&s::captions, "Captions", 1, onOff},
                 {&s::captionSize, "Caption size", 1, size}};
    } else if (tab_ == 1) {
        rows_ = {{&s::invertLook, "Invert look", 1, onOff},
                 {&s::touchSensitivity, "Touch look speed", 10,
                  [](int v) { return std::to_string(v); }}};
        if (pcSettings) {
            rows_.push_back({&s::mouseSensitivity, "Mouse speed", 10, percent});
            rows_.push_back({&s::stickSensitivity, "Controller look", 10, percent});
            rows_.push_back({&s::fieldOfView, "Field of view", 5, fov});
        }
    } else {
        // Key rows have no step and no text function, so code that uses either must test isKey
        // first, as change() and refresh() do.
        for (const auto& [setting, name] : kKeyRows) rows_.push_back({setting, name, 0, nullptr, true});
    }
    // A finger's row leaves the name less room so that the value and + stay clear of the
    // calibration picture beside the rows.
    const bool touch = touchOnly();
    const float rowH = touch ? kTouchRowHeight : kRowHeight;
    const float buttonH = touch ? kTouchButtonHeight : kButtonHeight;
    // Name, −, value and + stand in a line with gaps of 10, which is the 30 in the row's width. On
    // a desktop − covers 310 to 374, the value 384 to 584 and + 594 to 658; on touch the row ends
    // at 654.
    const float nameW = touch ? 260 : 300, stepW = touch ? 92 : 64, valueW = touch ? 180 : 200;
    for (size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        // The row hangs from its top edge, so half its height down is the line on which its parts
        // are centred.
        const float y = -rowH / 2;
        GameObject& r = place(*rows, row.name, {0, 1}, {0, 1}, {nameW + 2 * stepW + valueW + 30, rowH},
                              {0, -static_cast<float>(i) * rowH});
        GameObject& name = place(r, "Name", {0, 1}, {0, 0.5f}, {nameW, buttonH}, {0, y});
        label(name, row.name, 24, engine::TextAnchor::MiddleLeft, kNameColour, false);
        if (row.isKey) {
            engine::Text* caption = nullptr;
            engine::Button& b = button(r, "Key", "", {280, buttonH}, {320, y}, &caption);
            row.value = caption;
            // Only one row can wait: clicking another key row moves the wait there, and refresh()
            // gives the first its key name back.
            b.onClick.addListener([this, i] {
                buttonClick(ljudHolder);
                waiting_ = static_cast<int>(i);
                refresh();
            });
            continue;
        }
        // The setting's range decides the control: exactly 0 to 1 makes a switch, whatever step
        // the entry has, and any other range gets − and +.
        if (row.setting->min == 0 && row.setting->max == 1) {
            // On/off: one switch, its knob at the right and lit when on.
            const float w = 2 * stepW + valueW + 20;
            // The switch fills the space of −, value and +: 348 wide on a desktop, from 310 to
            // 658, so the right edges line up.
            engine::Text* caption = nullptr;
            engine::Button& b = button(r, "Switch", "", {w, buttonH}, {nameW + 10, y}, &caption);
            row.value = caption;
            const float knobSize = buttonH - 16;
            // Placed at the off end for now; the refresh() that ends build() moves it to suit the
            // stored value.
            GameObject& knob = place(b.gameObject(), "Knob", {0, 0.5f}, {0.5f, 0.5f},
                                     {knobSize, knobSize}, {buttonH / 2, 0});
            auto& k = knob.addComponent<engine::Image>();
            k.sprite = engine::Texture::load("textures/joystick_knob.png");
            // The knob lies over the button, so it must let clicks through to it.
            k.raycastTarget = false;
            row.knob = &k;
            b.onClick.addListener([this, i] { change(i, 0); });
            continue;
        }
        engine::Button& less = button(r, "Less", "−", {stepW, buttonH}, {nameW + 10, y});
        GameObject& value =
            place(r, "Value", {0, 1}, {0, 0.5f}, {valueW, buttonH}, {nameW + 20 + stepW, y});
        row.value = &label(value, "", 24, engine::TextAnchor::MiddleCenter, kValueColour, true);
        engine::Button& more =
            button(r, "More", "+", {stepW, buttonH}, {nameW + 30 + stepW + valueW, y});
        less.onClick.addListener([this, i] { change(i, -1); });
        more.onClick.addListener([this, i] { change(i, +1); });
    }
    // True only for the key tab. The button is a child of rows, so the next build removes it with
    // them; it stands 10 to the right of the first row, at 668.
    if (!touch && rows_.size() == std::size(kKeyRows) && rows_.front().isKey) {
        engine::Button& reset = button(*rows, "Reset", "Reset to defaults", {280, buttonH},
                                       {nameW + 2 * stepW + valueW + 40, -rowH / 2});
        reset.onClick.addListener([this] {
            buttonClick(ljudHolder);
            // Every key row is rewritten, so the exchange update() makes for a single key is not
            // needed here.
            for (const auto& [setting, name] : kKeyRows)
                settings::writeKey(*setting, static_cast<engine::Key>(setting->defaultValue));
            waiting_ = -1;
            refresh();
        });
    }
    // The first tab holds Brightness in both layouts, and the calibration picture belongs with it.
    if (calibration) calibration->setActive(tab_ == 0);
    refresh();
}

void SettingsMenu::store(const Setting& s, int value) {
    // The store is written first and then read back, so the holder gets the value as stored and
    // not merely as requested.
    settings::write(s, value);
    // A level's holder is what the look uses now; the store is what it starts from next time.
    if (&s == &settings::touchSensitivity)
        if (auto* look = engine::World::current()->findComponent<CameraFollowExample>())
            if (saveSensitivityData* holder = look->SensData.get())
                holder->sliderValue = static_cast<float>(settings::read(s));
}

void SettingsMenu::change(size_t i, int direction) {
    // The index comes from a listener and may be older than the present rows, hence the range
    // test; key rows change through update() instead.
    if (i >= rows_.size() || rows_[i].isKey) return;
    buttonClick(ljudHolder);
    const Setting& s = *rows_[i].setting;
    // Direction 0: a switch, flipped.
    store(s, direction == 0 ? 1 - settings::read(s) : settings::read(s) + direction * rows_[i].step);
    refresh();
}

// Reads everything from the store again, so it can be called at any time and after any change;
// rows without a value label are skipped.
void SettingsMenu::refresh() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        if (!row.value) continue;
        if (row.isKey)
            row.value->text = static_cast<int>(i) == waiting_
                                  ? "Press a key"
                                  : engine::keyName(settings::readKey(*row.setting));
        else
            row.value->text = row.show(settings::read(*row.setting));
        if (engine::Image* knob = row.knob.get()) {
            const bool on = settings::read(*row.setting) != 0;
            knob->color = on ? kSwitchOn : kSwitchOff;
            auto* k = knob->gameObject().getComponent<engine::RectTransform>();
            GameObject* track = knob->gameObject().parent();
            auto* t = track ? track->getComponent<engine::RectTransform>() : nullptr;
            if (k && t) {
                const float inset = t->sizeDelta.y / 2;  // the knob's centre from either end
                // The knob's anchor is the track's left end. On a track 348 wide and, say, 60
                // high, its centre is at 30 when off and 318 when on.
                k->setAnchoredPosition({on ? t->sizeDelta.x - inset : inset, 0});
            }
        }
    }
    if (calibrationMark) {
        // The mark's grey goes through the brightness function itself, so it follows the
        // Brightness row as it is changed.
        const float shade = engine::RenderSettings::applyBrightness(kMarkShade);
        calibrationMark->color = engine::Color(shade, shade, shade, 1);
    }
}

// Two tests, because either component may update first in a frame. If this page was first,
// waiting_ is already -1 and only the frame number tells that Escape was used; if the caller was
// first, waiting_ is still set.
bool SettingsMenu::tookEscape() {
    if (escapeFrame_ == engine::Time::frameCount()) return true;
    const auto* page = engine::World::current()->findComponent<SettingsMenu>();
    return page && page->waiting_ >= 0;
}

void SettingsMenu::update() {
    refresh();  // the store may change beneath the page (the options slider)
    if (waiting_ < 0 || static_cast<size_t>(waiting_) >= rows_.size()) return;
    using engine::Key;
    // Checked before the key loop, so Escape cancels and cannot be bound. The frame is noted for
    // tookEscape(), which keeps the same press from also leaving the page.
    if (engine::Input::getKeyDown(Key::Escape) || engine::Input::getKeyDown(Key::PadB)) {
        waiting_ = -1;
        escapeFrame_ = engine::Time::frameCount();
        return;
    }
    // Value 0 is left out. If several keys go down in one frame, the first in the order of the
    // enum is taken.
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        // The comparison drops every key from PadA on, so a keyboard key placed after PadA in the
        // enum could not be bound.
        if (key == Key::F11 || key == Key::Start || key >= Key::PadA) continue;
        if (!engine::Input::getKeyDown(key)) continue;
        // A key another action holds changes hands: that action takes the old key.
        const Setting& mine = *rows_[static_cast<size_t>(waiting_)].setting;
        const Key old = settings::readKey(mine);
        // If Forward is W and Back is S, pressing S for Forward gives Back W and then Forward S.
        // The old key must be read before either write.
        for (const auto& [other, name] : kKeyRows)
            if (other != &mine && settings::readKey(*other) == key) settings::writeKey(*other, old);
        settings::writeKey(mine, key);
        // The row still says "Press a key" here; the refresh() at the start of the next update
        // shows the new name.
        waiting_ = -1;
        return;
    }
}

ENGINE_COMPONENT(SettingsMenu)

}  // namespace game
