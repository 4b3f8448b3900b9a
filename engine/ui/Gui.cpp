/*
 * Draws immediate-mode controls and turns touches into slider values and button clicks. A slider
 * or button takes the next id, checks whether it holds the finger or can claim a new one, then
 * queues its quads in the shared state g. One control at a time can hold a finger, and later
 * passes recognise it by its id alone. endPass must close each pass: it hands the quads to the
 * draw list, restarts the ids and releases a held control that was not called.
 */
#include "engine/ui/Gui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
struct GuiState {
    std::vector<Quad2D> quads;
    int nextId = 0;
    int activeId = -1;  // the control a finger holds
    int activeFinger = 0;
    float grab = 0;  // pointer minus the thumb's left edge
    bool activeSeen = false;
    std::vector<int> claimed;  // fingers that began this frame and were taken by a control
    std::int64_t claimedFrame = -1;
};
GuiState g;

float screenHeight() {
    return static_cast<float>(Screen::height());
}
Vec2 toGui(Vec2 screen) {
    return Vec2(screen.x, screenHeight() - screen.y);
}

const Touch* touchOf(int finger) {
    for (const Touch& t : Input::touches())
        if (t.fingerId == finger) return &t;
    return nullptr;
}

// A touch that began inside r this frame and that no other control took.
bool claim(const Rect& r, int& finger, Vec2& at) {
    // Claims last for the whole frame, not one pass, so a later pass in the same frame cannot take
    // the same finger again.
    if (g.claimedFrame != Time::frameCount()) {
        g.claimedFrame = Time::frameCount();
        g.claimed.clear();
    }
    for (const Touch& t : Input::touches()) {
        // A finger that slides onto a control after touching down elsewhere does not press it.
        if (t.phase != TouchPhase::Began) continue;
        if (std::find(g.claimed.begin(), g.claimed.end(), t.fingerId) != g.claimed.end()) continue;
        const Vec2 p = toGui(t.position);
        if (!r.contains(p)) continue;
        g.claimed.push_back(t.fingerId);
        finger = t.fingerId;
        at = p;
        return true;
    }
    return false;
}

void addQuad(const Rect& r, const Color& c, const Texture* tex) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    Quad2D q;
    const float h = screenHeight();
    // The flip to y up swaps the edges: on a 600 pixel high screen, y 10 and height 40 give 550 to
    // 590.
    q.min = Vec2(r.x, h - r.y - r.height);
    q.max = Vec2(r.x + r.width, h - r.y);
    q.color = c;
    q.texture = tex;
    g.quads.push_back(q);
}

void drawBox(const Rect& r, const GuiStyle& s, float shade = 1) {
    if (s.drawBackground) addQuad(r, s.color * Color(shade, shade, shade, 1), s.texture.get());
}

void drawText(const Rect& r, const std::string& text, const GuiStyle& s) {
    if (text.empty() || s.fontSize <= 0) return;
    auto font = Font::load(Text::kDefaultFont);
    if (!font) return;
    // Scratch space kept between calls so its vectors can reuse their storage.
    static thread_local TextLayout layout;
    layoutText(font->atlas(s.fontSize), text, r.size(), s.alignment, false, 1, layout);
    // Glyph positions count from the box's lower-left corner; rounding it keeps a fractional
    // rectangle from shifting the text off the pixel grid.
    const Vec2 origin(std::round(r.x), std::round(screenHeight() - r.y - r.height));
    for (const auto& pg : layout.glyphs) {
        Quad2D q;
        q.min = origin + pg.min;
        q.max = origin + pg.max;
        q.uvMin = pg.uvMin;
        q.uvMax = pg.uvMax;
        q.color = s.textColor;
        q.texture = layout.texture;
        g.quads.push_back(q);
    }
}
}  // namespace

void FieldTraits<GuiStyle>::read(const nlohmann::json& j, GuiStyle& v, LoadContext& ctx) {
    if (!j.is_object())
        LoadContext::fail("expected a style object {\"color\": ..., \"fixedWidth\": ...}, got " +
                          detail::jsonKind(j));
    // Read into a fresh style and assigned only at the end: an error midway leaves v untouched,
    // and absent keys get the defaults rather than v's old values.
    GuiStyle s;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        static const char* const known[] = {"color",       "texture",       "fixedWidth",
                                            "fixedHeight", "textColor",     "fontSize",
                                            "alignment",   "drawBackground"};
        if (std::none_of(std::begin(known), std::end(known), [&](const char* n) { return k == n; }))
            LoadContext::fail("unknown style key \"" + k + "\"");
        try {
            if (k == "color") FieldTraits<Color>::read(*it, s.color, ctx);
            if (k == "texture") FieldTraits<TextureRef>::read(*it, s.texture, ctx);
            if (k == "fixedWidth") FieldTraits<float>::read(*it, s.fixedWidth, ctx);
            if (k == "fixedHeight") FieldTraits<float>::read(*it, s.fixedHeight, ctx);
            if (k == "textColor") FieldTraits<Color>::read(*it, s.textColor, ctx);
            if (k == "fontSize") FieldTraits<int>::read(*it, s.fontSize, ctx);
            if (k == "alignment") FieldTraits<TextAnchor>::read(*it, s.alignment, ctx);
            if (k == "drawBackground") FieldTraits<bool>::read(*it, s.drawBackground, ctx);
        } catch (const FieldError& e) {
            LoadContext::fail("style key \"" + k + "\": " + e.what());
        }
    }
    v = std::move(s);
}

std::string FieldTraits<GuiStyle>::write(const GuiStyle& v) {
    return "{color " + FieldTraits<Color>::write(v.color) + ", texture " +
           FieldTraits<TextureRef>::write(v.texture) + ", fixedWidth " +
           detail::floatText(v.fixedWidth) + ", fixedHeight " + detail::floatText(v.fixedHeight) +
           "}";
}

float Gui::horizontalSlider(const Rect& r, float value, float left, float right,
                            const GuiStyle& slider, const GuiStyle& thumb) {
    // Taken even when the slider is idle, so that the ids of later controls depend on call order
    // and not on touches.
    const int id = g.nextId++;
    const float lo = std::min(left, right), hi = std::max(left, right);
    // std::clamp would let NaN through, so it is replaced by the lower bound first.
    value = std::isnan(value) ? lo : std::clamp(value, lo, hi);
    // The thumb never gets wider than the track. The inner max keeps the upper bound from going
    // below 0, which std::clamp requires.
    const float thumbW = std::clamp(thumb.fixedWidth > 0 ? thumb.fixedWidth : r.height, 0.0f,
                                    std::max(r.width, 0.0f));
    const float thumbH = thumb.fixedHeight > 0 ? thumb.fixedHeight : r.height;
    const float travel = std::max(0.0f, r.width - thumbW);
    // Inverse of thumbLeftOf. With r.x 100, width 200, a 20 wide thumb and a range of 10 to 600,
    // travel is 180 and a thumb edge at 190 gives t 0.5 and value 305. A reversed range works too,
    // as right - left is then negative.
    auto valueAt = [&](float thumbLeft) {
        const float t = travel > 0 ? clamp01((thumbLeft - r.x) / travel) : 0.0f;
        return std::clamp(left + (right - left) * t, lo, hi);
    };
    auto thumbLeftOf = [&](float v) {
        return r.x + (right != left ? clamp01((v - left) / (right - left)) : 0.0f) * travel;
    };

    if (g.activeId == id) {
        g.activeSeen = true;
        const Touch* t = touchOf(g.activeFinger);
        // The finger is gone from the touch list, so the slider lets go and keeps the caller's
        // value.
        if (!t) {
            g.activeId = -1;
        } else {
            value = valueAt(toGui(t->position).x - g.grab);
            // Released only after the value is taken, so the finger's last position still counts.
            if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) g.activeId = -1;
        }
    } else if (g.activeId < 0) {
        // Reached only while no control holds a finger, so a second finger cannot start another
        // drag.
        int finger = 0;
        Vec2 at(0);
        if (claim(r, finger, at)) {
            const float tl = thumbLeftOf(value);
            // On the thumb: keep the grab point; on the track: the thumb's centre jumps to the
            // finger.
            g.grab = at.x >= tl && at.x <= tl + thumbW ? at.x - tl : thumbW * 0.5f;
            g.activeId = id;
            g.activeFinger = finger;
            g.activeSeen = true;
            value = valueAt(at.x - g.grab);
        }
    }
    drawBox(r, slider);
    // Drawn after the input step, so the thumb shows this pass's value. It is centred vertically
    // and may overhang: a 30 high thumb on a 10 high track starts 10 above it.
    drawBox(Rect(thumbLeftOf(value), r.y + (r.height - thumbH) * 0.5f, thumbW, thumbH), thumb);
    return value;
}

void Gui::label(const Rect& r, const std::string& text, const GuiStyle& style) {
    drawText(r, text, style);
}

void Gui::box(const Rect& r, const GuiStyle& style) {
    drawBox(r, style);
}

bool Gui::button(const Rect& r, const std::string& text, const GuiStyle& style) {
    const int id = g.nextId++;
    bool clicked = false;
    bool held = false;
    if (g.activeId == id) {
        g.activeSeen = true;
        const Touch* t = touchOf(g.activeFinger);
        if (!t) {
            g.activeId = -1;
        } else if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
            // A cancelled touch, or one lifted outside r, releases the button without a click.
            clicked = t->phase == TouchPhase::Ended && r.contains(toGui(t->position));
            g.activeId = -1;
        } else {
            // Stays held, and drawn darker, even while the finger is outside r.
            held = true;
        }
    } else if (g.activeId < 0) {
        int finger = 0;
        Vec2 at(0);
        if (claim(r, finger, at)) {
            g.activeId = id;
            g.activeFinger = finger;
            g.activeSeen = true;
            held = true;
        }
    }
    drawBox(r, style, held ? 0.78f : 1.0f);
    GuiStyle caption = style;
    // UpperLeft is the style's default and is taken as no choice made, so a button caption cannot
    // be placed there.
    if (caption.alignment == TextAnchor::UpperLeft) caption.alignment = TextAnchor::MiddleCenter;
    drawText(r, text, caption);
    return clicked;
}

void Gui::Driver::endPass(DrawList2D& list) {
    for (const auto& q : g.quads) list.add(q);
    g.quads.clear();
    // The next pass counts from 0 again, which lets a held control match activeId.
    g.nextId = 0;
    // A control that was not drawn this pass lets go of its finger.
    if (!g.activeSeen) g.activeId = -1;
    g.activeSeen = false;
}

void Gui::Driver::reset() {
    g = GuiState{};
}

}  // namespace engine
