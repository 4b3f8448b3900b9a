// Atlases for the models: "items" (the book's tooled leather and page edges, tarnished brass).
#include "recipes.h"

namespace assetgen::recipes {
namespace {

using img::Canvas;
using img::Rgba;

Canvas items(Rng& r) {
    const int W = 256, H = 256;
    const std::uint32_t s = r.next();
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double u = x / double(W), v = y / double(H);
            Rgba c;
            if (u < 0.5) {
                // Oxblood leather: grain, a tooled double border, rubbed pale at the edges.
                const double lu = u * 2, grain = img::fbm(lu, v, 16, 4, s + 1);
                c = img::lerp(img::rgb(0.30, 0.07, 0.05), img::rgb(0.18, 0.04, 0.03), 0.5 + 0.5 * grain);
                const double edge = std::min(std::min(lu, 1 - lu), std::min(v, 1 - v));
                for (double at : {0.06, 0.085}) {
                    const double d = std::fabs(edge - at);
                    if (d < 0.006) c = img::mul(c, 0.55 + 40 * d);
                }
                // A worn sigil in the middle: a ring and a cross.
                const double dx = lu - 0.5, dy = v - 0.45, rr = std::sqrt(dx * dx + dy * dy);
                if (std::fabs(rr - 0.16) < 0.012 || (rr < 0.16 && (std::fabs(dx) < 0.01 || std::fabs(dy) < 0.01)))
                    c = img::lerp(c, img::rgb(0.42, 0.31, 0.13), 0.6);
                c = img::lerp(c, img::rgb(0.38, 0.22, 0.16), fm::smoothstep(0.05, 0.0, edge) * 0.7);
                c = img::mul(c, 0.85 + 0.25 * img::fbm(lu, v, 4, 3, s + 2));
            } else if (v < 0.5) {
                // Page edges: yellowed, in fine uneven lines along u.
                const double lines = 0.5 + 0.5 * fm::sinTurns(v * 90 + 2 * img::fbm(u, v, 8, 2, s + 3));
                c = img::lerp(img::rgb(0.72, 0.64, 0.47), img::rgb(0.55, 0.47, 0.32), lines * 0.6);
                c = img::mul(c, 0.8 + 0.25 * img::fbm(u, v, 6, 3, s + 4));
            } else {
                // Brass gone brown, bright only where fingers rubbed it.
                const double n = img::fbm(u, v, 12, 4, s + 5);
                c = img::lerp(img::rgb(0.62, 0.48, 0.22), img::rgb(0.26, 0.2, 0.1), 0.5 + 0.6 * n);
                if (img::fbm(u, v, 5, 3, s + 6) > 0.35) c = img::lerp(c, img::rgb(0.18, 0.22, 0.16), 0.5);
            }
            c.a = 1;
            out.at(x, y) = c;
        }
    return out;
}

double bump(double x, double y, double sx, double sy) {
    return fm::exp(-(x * x) / (2 * sx * sx) - (y * y) / (2 * sy * sy));
}

// Vorrelle's atlas: the face (top left) laid out as the head's front projects onto it, her
// skin (top right), the dress (bottom left) and the hair (bottom right).
Canvas vorrelleSkin(Rng& r) {
    const int W = 512, H = 512;
    const std::uint32_t s = r.next();
    Canvas out(W, H);
    const Rgba pale = img::rgb(0.80, 0.80, 0.82);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double u = (x + 0.5) / W, v = (y + 0.5) / H;
            Rgba c;
            if (v < 0.5) {
                const double lu = std::fmod(u * 2, 1.0), lv = v * 2;
                const double mottle = img::fbm(lu, lv, 8, 4, s + 1);
                c = img::mul(pale, 0.9 + 0.12 * mottle);
                // Faint blue veins under the skin.
                c = img::lerp(c, img::rgb(0.55, 0.6, 0.72), 0.35 * img::ridged(lu, lv, 5, 3, s + 2));
                if (u < 0.5) {
                    // The face in metres: x across, y up from the eyes.
                    const double fx = (lu - 0.5) * 0.19, fy = (1 - lv) * 0.24 - 0.12;
                    double dark = 0;
                    for (double e : {-1.0, 1.0}) {
                        dark = std::max(dark, bump(fx - 0.029 * e, fy - 0.004, 0.011, 0.009));
                        // Grey rings round the sockets and dark runs beneath them.
                        dark = std::max(dark, 0.45 * bump(fx - 0.029 * e, fy - 0.002, 0.02, 0.016));
                        dark = std::max(dark, 0.5 * bump(fx - 0.03 * e + 0.002 * fm::sinTurns(fy * 20), fy + 0.04, 0.0022, 0.03) *
                                                  (fy < 0 ? 1 : 0));
                    }
                    c = img::lerp(c, img::rgb(0.03, 0.02, 0.03), fm::clamp(dark * 1.15, 0, 1));
                    // Bloodless lips and the shadow of the mouth.
                    c = img::lerp(c, img::rgb(0.45, 0.38, 0.42), 0.7 * bump(fx, fy + 0.067, 0.015, 0.005));
                    c = img::lerp(c, img::rgb(0.08, 0.05, 0.06), 0.9 * bump(fx, fy + 0.068, 0.014, 0.0013));
                    c = img::lerp(c, img::rgb(0.5, 0.5, 0.56), 0.3 * bump(fx, fy + 0.05, 0.012, 0.01));
                } else {
                    // Dirt climbing from the soles.
                    c = img::lerp(c, img::rgb(0.2, 0.18, 0.16), 0.7 * fm::smoothstep(0.82, 1.0, lv) * (0.6 + 0.4 * mottle));
                }
            } else if (u < 0.75) {
                // Old cotton gone grey: a weave, dirt and stains rising from the hem.
                const double lu = u / 0.75, lv = (v - 0.5) * 2;
                const double weave = 0.5 + 0.25 * fm::sinTurns(x * 0.5) + 0.25 * fm::sinTurns(y * 0.5);
                c = img::mul(img::rgb(0.72, 0.71, 0.68), 0.86 + 0.08 * weave + 0.1 * img::fbm(lu, lv, 6, 4, s + 3));
                c = img::lerp(c, img::rgb(0.33, 0.29, 0.25), fm::smoothstep(0.55, 1.0, lv) * (0.5 + 0.5 * img::fbm(lu, lv, 10, 3, s + 4)));
                const double stain = img::fbm(lu, lv, 4, 4, s + 5);
                if (stain > 0.3) c = img::lerp(c, img::rgb(0.28, 0.14, 0.1), fm::smoothstep(0.3, 0.5, stain) * 0.8);
                c = img::mul(c, 1 - 0.25 * img::ridged(lu, lv, 6, 2, s + 6));  // creases
            } else {
                // Black hair, strands along its length.
                const double lu = (u - 0.75) * 4, lv = (v - 0.5) * 2;
                const double strand = 0.5 + 0.5 * fm::sinTurns(lu * 23 + 0.6 * img::fbm(lu, lv, 4, 2, s + 7));
                c = img::mul(img::rgb(0.06, 0.055, 0.055), 0.7 + 0.6 * strand);
            }
            c.a = 1;
            out.at(x, y) = c;
        }
    return out;
}

// The props atlas, a 4 × 2 grid: old wood, rusted iron, grey cloth, glazed pottery (top);
// limestone, bone, candle wax, veined marble (bottom).
Canvas props(Rng& r) {
    const int W = 512, H = 256;
    const std::uint32_t s = r.next();
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int cell = (x / 128) + 4 * (y / 128);
            const double u = (x % 128 + 0.5) / 128, v = (y % 128 + 0.5) / 128;
            const double n = img::fbm(u, v, 6, 4, s + std::uint32_t(cell));
            Rgba c;
            switch (cell) {
                case 0: {  // planks: grain along v, dark gaps
                    const double grain = 0.5 + 0.5 * fm::sinTurns(u * 7 + 1.5 * img::fbm(u, v, 3, 3, s + 20));
                    c = img::lerp(img::rgb(0.36, 0.25, 0.16), img::rgb(0.2, 0.13, 0.08), grain * 0.7 + 0.3 * n);
                    if (std::fmod(u * 4, 1.0) < 0.04) c = img::mul(c, 0.4);
                    break;
                }
                case 1:  // iron flaking to rust
                    c = img::lerp(img::rgb(0.2, 0.19, 0.19), img::rgb(0.42, 0.2, 0.09), fm::smoothstep(-0.1, 0.5, n));
                    break;
                case 2:  // grey cloth, stained
                    c = img::mul(img::rgb(0.62, 0.6, 0.56), 0.85 + 0.2 * n);
                    c = img::lerp(c, img::rgb(0.36, 0.3, 0.22), fm::smoothstep(0.2, 0.6, img::fbm(u, v, 3, 3, s + 21)));
                    break;
                case 3:  // glazed jars, brown and green, dusty
                    c = img::lerp(img::rgb(0.3, 0.33, 0.2), img::rgb(0.42, 0.3, 0.16), 0.5 + 0.5 * n);
                    c = img::lerp(c, img::rgb(0.55, 0.52, 0.46), 0.3 * fm::smoothstep(0.0, 0.6, img::fbm(u, v, 8, 2, s + 22)));
                    break;
                case 4:  // limestone
                    c = img::mul(img::rgb(0.66, 0.63, 0.55), 0.8 + 0.25 * n);
                    break;
                case 5:  // bone, yellowed and grimy in the cracks
                    c = img::lerp(img::rgb(0.78, 0.72, 0.58), img::rgb(0.45, 0.38, 0.28), fm::smoothstep(0.1, 0.7, n));
                    break;
                case 6:  // wax, with runs
                    c = img::lerp(img::rgb(0.86, 0.82, 0.7), img::rgb(0.7, 0.64, 0.5), 0.5 + 0.5 * fm::sinTurns(u * 5 + n));
                    break;
                default: {  // white marble with grey veins
                    c = img::mul(img::rgb(0.8, 0.8, 0.78), 0.92 + 0.1 * n);
                    c = img::lerp(c, img::rgb(0.35, 0.36, 0.38), 0.7 * img::ridged(u, v, 3, 4, s + 23));
                }
            }
            c.a = 1;
            out.at(x, y) = c;
        }
    return out;
}

}  // namespace

void addPropTextures(std::vector<TextureRecipe>& out) {
    out.push_back({"props", props, 3});
    out.push_back({"items", items, 3});
    out.push_back({"vorrelle_skin", vorrelleSkin, 3});
}

}  // namespace assetgen::recipes
