// Menu and touch-control art: panels, buttons, joystick, plain white.
#include <cmath>

#include "recipes.h"

namespace assetgen::recipes {
namespace {

using img::Canvas;
using img::Rgba;

// Dark glass panel. Everything varies only across the border, so it stretches as a nine-slice.
Canvas uiPanel(Rng&) {
    const int N = 128;
    const double radius = 14.0, border = 2.0;
    Canvas out(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Adding 0.5 samples pixel centres, measured from the middle of the canvas. d is
            // negative inside the box and positive outside; the half size of 63 leaves a one pixel
            // margin for the soft edge.
            double d = img::roundedBox(x + 0.5 - N / 2.0, y + 0.5 - N / 2.0, N / 2.0 - 1.0,
                                       N / 2.0 - 1.0, radius);
            // Fades over the one pixel around the edge: d = -0.5 gives 1, d = 0 gives 0.5, d = 0.5
            // gives 0.
            double cover = fm::clamp(0.5 - d, 0.0, 1.0);
            if (cover <= 0.0) continue;
            double in = -d;  // distance inside the edge
            double rim = fm::clamp(border + 0.5 - in, 0.0, 1.0);
            // The smoothstep edges are reversed, so it gives 1 at the border and 0 from 10 pixels
            // inwards. The fill climbs from half to full brightness and then stays flat, which
            // lets the centre stretch.
            double shadow = 1.0 - 0.5 * fm::smoothstep(10.0, border, in);
            Rgba fill = img::rgb(0.07 * shadow, 0.06 * shadow, 0.065 * shadow, 0.8);
            Rgba edge = img::rgb(0.5, 0.4, 0.34, 0.92);
            Rgba c = img::lerp(fill, edge, rim);
            c.a *= cover;
            out.at(x, y) = c;
        }
    return out;
}

enum class ButtonLook { Normal, Pressed, Disabled };

Canvas uiButton(ButtonLook look) {
    const int W = 256, H = 64;
    const double radius = 10.0, border = 3.0;
    // The same wear on every state, so pressing does not reshuffle the scuffs.
    Rng r(seedOf("ui_button"));
    auto s = r.next();
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double d = img::roundedBox(x + 0.5 - W / 2.0, y + 0.5 - H / 2.0, W / 2.0 - 1.5,
                                       H / 2.0 - 1.5, radius);
            double cover = fm::clamp(0.5 - d, 0.0, 1.0);
            if (cover <= 0.0) continue;
            double in = -d, v = (y + 0.5) / H, u = (x + 0.5) / W;
            // grad is the weight of the top colour. Normally it falls from 1.0 at the top to 0.4
            // at the bottom; when pressed it rises from 0.55 to 1.0, so the light side flips and
            // the button looks sunken.
            double grad = look == ButtonLook::Pressed ? 0.55 + 0.45 * v : 1.0 - 0.6 * v;
            Rgba top = img::rgb(0.36, 0.06, 0.05), bottom = img::rgb(0.1, 0.015, 0.015);
            Rgba fill = img::lerp(bottom, top, grad);
            // Worn paint: mottling, scuffs, and a band of light across the upper half.
            double wear = img::fbm(u, v, 8, 2, 4, s + 1);
            fill = img::mul(fill, 0.88 + 0.18 * wear);
            // 16 cells across and 4 down are square on a 256 by 64 canvas, 16 pixels each, so the
            // scuffs are not stretched.
            double scuff = fm::smoothstep(0.55, 0.75, img::fbm(u, v, 16, 4, 3, s + 2));
            fill = img::lerp(fill, img::rgb(0.05, 0.03, 0.03), 0.4 * scuff);
            // Raised states gain up to 18 percent light, kept off the edge and gone by v = 0.45.
            // The pressed state gets an inner shadow instead: 0.6 brightness at the edge or the
            // top, full only from 12 pixels in and v = 0.4 down.
            if (look != ButtonLook::Pressed)
                fill = img::mul(fill, 1.0 + 0.18 * fm::smoothstep(4.0, 8.0, in) *
                                                (1.0 - fm::smoothstep(0.2, 0.45, v)));
            else
                fill = img::mul(fill, 0.6 + 0.4 * fm::smoothstep(border, 12.0, in) *
                                                fm::smoothstep(0.1, 0.4, v));
            Rgba rimCol = img::lerp(
                img::rgb(0.05, 0.01, 0.01), img::rgb(0.55, 0.16, 0.1),
                fm::smoothstep(0.5, border, in) * (look == ButtonLook::Pressed ? 0.5 : 1.0));
            double rim = fm::clamp(border + 0.5 - in, 0.0, 1.0);
            Rgba c = img::lerp(fill, rimCol, rim);
            if (look == ButtonLook::Pressed) c = img::mul(c, 0.7);
            if (look == ButtonLook::Disabled) {
                // Taken after the rim is mixed in, so the border loses its colour too. The lift
                // keeps dark reds visible: (0.36, 0.06, 0.05) weighs 0.149 and comes out near
                // 0.254.
                double grey = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
                grey = 0.12 + 0.9 * grey;
                c = img::rgb(grey, grey, grey * 1.02);
            }
            // Assigned rather than scaled, so any alpha left by the mixing above is dropped.
            c.a = cover * (look == ButtonLook::Disabled ? 0.85 : 1.0);
            out.at(x, y) = c;
        }
    return out;
}

Canvas joystickBg(Rng&) {
    const int N = 128;
    Canvas out(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            double dx = x + 0.5 - N / 2.0, dy = y + 0.5 - N / 2.0, d = std::sqrt(dx * dx + dy * dy);
            // A band from radius 54 to 61. The disc fades out over the same pixel in which the
            // ring fades in; at d = 54 both stand at 0.5.
            double ring = fm::clamp(61.0 - d + 0.5, 0.0, 1.0) * fm::clamp(d - 54.0 + 0.5, 0.0, 1.0);
            double disc = fm::clamp(54.5 - d, 0.0, 1.0);
            double glow = 0.1 + 0.08 * fm::smoothstep(20.0, 54.0, d);
            Rgba c = img::rgb(0.05, 0.05, 0.06, disc * glow);
            c = img::over(c, img::rgb(0.82, 0.8, 0.78, ring * 0.5));
            out.at(x, y) = c;
        }
    return out;
}

Canvas joystickKnob(Rng&) {
    const int N = 64;
    Canvas out(N, N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            double dx = x + 0.5 - N / 2.0, dy = y + 0.5 - N / 2.0, d = std::sqrt(dx * dx + dy * dy);
            double cover = fm::clamp(29.5 - d, 0.0, 1.0);
            if (cover <= 0.0) continue;
            // Lit from above: brighter toward the top of the dome.
            double hx = dx + 7.0, hy = dy + 9.0, hd = std::sqrt(hx * hx + hy * hy);
            // The highlight sits 7 pixels left of the middle and 9 above it; k drops from 0.85
            // there to 0.5 at 30 pixels away.
            double k = 0.5 + 0.35 * fm::smoothstep(30.0, 0.0, hd);
            double rim = fm::clamp(d - 26.5 + 0.5, 0.0, 1.0);
            Rgba c =
                img::lerp(img::rgb(k, k * 0.98, k * 0.96), img::rgb(0.2, 0.2, 0.22), rim * 0.8);
            c.a = cover * 0.78;
            out.at(x, y) = c;
        }
    return out;
}

Canvas white(Rng&) {
    return Canvas(4, 4, img::rgb(1, 1, 1));
}

}  // namespace

void addInterface(std::vector<TextureRecipe>& out) {
    // Borders hold the rounded corners whole (radius plus the inset), so the rest stretches.
    out.push_back({"ui_panel", uiPanel, 4, {16, 16, 16, 16}});
    // A radius of 10 plus an inset of 1.5 makes 11.5, which fits in 13; for the panel, 14 plus 1
    // fits in 16. Changing a radius or inset in the painters means checking these.
    const std::array<int, 4> button{13, 13, 13, 13};
    out.push_back({"ui_button", [](Rng&) { return uiButton(ButtonLook::Normal); }, 4, button});
    out.push_back(
        {"ui_button_pressed", [](Rng&) { return uiButton(ButtonLook::Pressed); }, 4, button});
    out.push_back(
        {"ui_button_disabled", [](Rng&) { return uiButton(ButtonLook::Disabled); }, 4, button});
    out.push_back({"joystick_bg", joystickBg, 4});
    out.push_back({"joystick_knob", joystickKnob, 4});
    out.push_back({"white", white, 4});
}

}  // namespace assetgen::recipes
