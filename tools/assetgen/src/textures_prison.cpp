// Surfaces of the prison block: wet stone, glazed wall tiles, a flooded floor and cell bars.
// Every pattern wraps on both axes.
#include <cmath>

#include "recipes.h"

namespace assetgen::recipes {
namespace {

using img::Canvas;
using img::Rgba;

// Large, roughly squared blocks with water running down their faces and a sheen where it pools.
Canvas wetStone(Rng& r) {
    const int W = 256, H = 256;
    const std::uint32_t s = r.next();
    std::vector<double> height(W * H), joint(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            // Four courses of blocks, each course shifted by half a block.
            // The tile's edges run through the middle of blocks, never along a joint.
            double row = v * 4.0 + 0.5 + 0.06 * img::fbm(u, v, 8, 2, s + 1);
            int course = int(std::floor(row));
            double col =
                u * 3.0 + 0.5 + 0.5 * (((course % 2) + 2) % 2) + 0.05 * img::fbm(u, v, 8, 2, s + 2);
            double fy = row - std::floor(row), fx = col - std::floor(col);
            double edge = std::min(std::min(fx, 1.0 - fx) * 3.0, std::min(fy, 1.0 - fy) * 4.0);
            double j = fm::smoothstep(0.02, 0.09, edge);
            joint[std::size_t(y * W + x)] = j;
            height[std::size_t(y * W + x)] = j * (3.0 + 1.5 * img::fbm(u, v, 16, 4, s + 3));
        }
    std::vector<double> light = img::shade(height, W, H, 0.4);
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            double j = joint[std::size_t(y * W + x)];
            Rgba stone =
                img::mul(img::rgb(0.30, 0.32, 0.31), 0.8 + 0.3 * img::fbm(u, v, 24, 3, s + 4));
            Rgba mortar = img::rgb(0.14, 0.15, 0.14);
            Rgba c = img::lerp(mortar, stone, j);
            // Runs of water: narrow vertical streaks, darker and greener towards the bottom.
            double runs = fm::smoothstep(0.2, 0.65, img::fbm(u, v, 20, 2, 3, s + 5));
            double wet = runs * (0.5 + 0.5 * img::fbm(u, v, 2, 3, s + 6));
            c = img::lerp(c, img::rgb(0.09, 0.12, 0.11), 0.55 * wet);
            double slime =
                fm::smoothstep(0.35, 0.75, img::fbm(u, v, 6, 3, s + 7)) * (1.0 - j * 0.6);
            c = img::lerp(c, img::rgb(0.10, 0.16, 0.08), 0.35 * slime);
            double lit = fm::clamp(light[std::size_t(y * W + x)], 0.4, 1.5);
            c = img::mul(c, lit);
            // A glint where the wet face catches the light.
            double sheen = wet * fm::smoothstep(1.05, 1.3, lit);
            c = img::lerp(c, img::rgb(0.55, 0.6, 0.6), 0.35 * sheen);
            c.a = 1.0;
            out.at(x, y) = c;
        }
    return out;
}

// Small glazed tiles gone grey-green, with dark grout, chips and rust stains.
Canvas prisonTiles(Rng& r) {
    const int W = 256, H = 256, N = 16;
    const std::uint32_t s = r.next();
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            // Offset by half a tile so that the seams fall inside tiles, not in the grout.
            double tx = u * N + 0.5, ty = v * N + 0.5;
            int ix = int(tx) % N, iy = int(ty) % N;
            double fx = tx - std::floor(tx), fy = ty - std::floor(ty);
            double edge = std::min(std::min(fx, 1.0 - fx), std::min(fy, 1.0 - fy));
            double grout = 1.0 - fm::smoothstep(0.03, 0.07, edge);
            double h = img::hash01(std::uint32_t(ix), std::uint32_t(iy), s);
            Rgba glaze = img::lerp(img::rgb(0.55, 0.62, 0.56), img::rgb(0.46, 0.52, 0.47), h);
            if (img::hash01(std::uint32_t(ix), std::uint32_t(iy), s + 1) > 0.93)
                glaze = img::rgb(0.30, 0.29, 0.27);  // a tile has fallen: bare mortar
            // Glaze catches light at the top of each tile.
            glaze = img::mul(glaze, 0.92 + 0.16 * (1.0 - fy));
            double chip = fm::smoothstep(0.55, 0.75, img::fbm(u, v, 32, 2, s + 2)) *
                          (1.0 - fm::smoothstep(0.0, 0.2, edge));
            Rgba c = img::lerp(glaze, img::rgb(0.25, 0.24, 0.22), chip);
            c = img::lerp(c, img::rgb(0.12, 0.11, 0.10), grout);
            double dirt = 0.5 + 0.5 * img::fbm(u, v, 3, 4, s + 3);
            c = img::mul(c, 1.0 - 0.45 * dirt);
            double rust = fm::smoothstep(0.3, 0.7, img::fbm(u, v, 16, 2, 3, s + 4)) *
                          fm::smoothstep(0.4, 0.8, img::fbm(u, v, 4, 2, s + 5));
            c = img::lerp(c, img::rgb(0.36, 0.18, 0.08), 0.6 * rust);
            c.a = 1.0;
            out.at(x, y) = c;
        }
    return out;
}

// Concrete under standing water: dark, smooth puddles with a faint reflection and scum.
Canvas floorWet(Rng& r) {
    const int W = 256, H = 256;
    const std::uint32_t s = r.next();
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            double grain = img::fbm(u, v, 48, 3, s + 1);
            Rgba concrete = img::mul(img::rgb(0.30, 0.29, 0.27), 0.85 + 0.2 * grain);
            double water = fm::smoothstep(-0.1, 0.15, img::fbm(u, v, 3, 4, s + 2));
            Rgba puddle = img::rgb(0.08, 0.10, 0.10);
            double ripple = 0.5 + 0.5 * img::fbm(u, v, 12, 2, s + 3);
            puddle = img::lerp(puddle, img::rgb(0.22, 0.26, 0.27), 0.3 * ripple);
            Rgba c = img::lerp(concrete, puddle, water);
            double scum = fm::smoothstep(0.45, 0.7, img::fbm(u, v, 8, 3, s + 4)) * water;
            c = img::lerp(c, img::rgb(0.18, 0.20, 0.12), 0.4 * scum);
            c.a = 1.0;
            out.at(x, y) = c;
        }
    return out;
}

// Four round bars across the tile and a flat band near the top, rusted; clear between them.
Canvas cellBars(Rng& r) {
    const int W = 128, H = 256;
    const std::uint32_t s = r.next();
    Canvas out(W, H);
    const double barHalf = 5.0, band0 = 20.0, band1 = 34.0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            double px = std::fmod(x + 0.5, 32.0) - 16.0;
            double bar = 1.0 - fm::smoothstep(barHalf - 1.0, barHalf + 0.5, std::abs(px));
            double py = y + 0.5;
            double band = fm::smoothstep(band0 - 0.5, band0 + 0.5, py) *
                          (1.0 - fm::smoothstep(band1 - 0.5, band1 + 0.5, py));
            double cover = std::max(bar, band);
            if (cover <= 0.0) {
                out.at(x, y) = img::rgb(0, 0, 0, 0);
                continue;
            }
            // Round bars: lit on one side, dark on the other.
            double round =
                band > bar
                    ? 1.0
                    : 0.55 + 0.6 * std::sqrt(std::max(0.0, 1.0 - (px / barHalf + 0.4) *
                                                                     (px / barHalf + 0.4) * 0.5));
            double t = 0.5 + 0.5 * img::fbm(u, v, 4, 16, 4, s + 1);
            Rgba metal = img::lerp(img::rgb(0.22, 0.2, 0.19), img::rgb(0.45, 0.22, 0.1),
                                   fm::smoothstep(0.35, 0.7, t));
            metal = img::mul(metal, round);
            metal.a = cover;
            out.at(x, y) = metal;
        }
    return out;
}

}  // namespace

void addPrisonSurfaces(std::vector<TextureRecipe>& out) {
    out.push_back({"wet_stone", wetStone, 3});
    out.push_back({"prison_tiles", prisonTiles, 3});
    out.push_back({"floor_wet", floorWet, 3});
    out.push_back({"cell_bars", cellBars, 4});
}

}  // namespace assetgen::recipes
