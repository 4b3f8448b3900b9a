// Tileable surfaces of the family vault: limewashed plaster flaking off old brick, small dark
// hand-made bricks, worn flagstones, rotten shelf boards and black wrought iron.
#include <cmath>

#include "recipes.h"

namespace assetgen::recipes {
namespace {

using img::Canvas;
using img::Rgba;

// Running-bond courses of `rows` per tile; returns the distance inside the brick (pixels,
// negative in the joint) and an id per brick.
struct Bond {
    // rows has to be even: odd rows are shifted by half a brick, and an odd count would put two
    // unshifted rows together where the tile repeats.
    int w, h, rows, perRow;
    // Trimmed from every side of a brick, so the gap between two neighbours is twice this: 1.6
    // gives 3.2 pixels.
    double joint;
    // Expects pixels, with x not negative and y from 0 to below h. The row number wraps but y does
    // not, so a y past h would be measured against the wrong row.
    void at(double x, double y, double& inside, std::uint32_t& id) const {
        const double rowH = double(h) / rows, brickW = double(w) / perRow;
        const int row = int(y / rowH) % rows;
        const double shift = (row % 2) * brickW * 0.5;
        // Wrapping after the shift gives a brick cut by the right edge the same column on both
        // sides. With w = 256 and five per row, x = 240 in an odd row becomes 265.6, then 9.6,
        // column 0; x = 0.5 becomes 26.1, also column 0.
        const double xx = std::fmod(x + shift, double(w));
        const int col = int(xx / brickW) % perRow;
        const double lx = xx - col * brickW, ly = y - row * rowH;
        inside = -img::roundedBox(lx - brickW / 2, ly - rowH / 2, brickW / 2 - joint,
                                  rowH / 2 - joint, 1.5);
        // Ids stay unique while perRow is at most 97.
        id = std::uint32_t(row * 97 + col);
    }
};

// Works in two passes, because img::shade needs the whole height map before a pixel can be lit.
// The first pass also stores distance and id, so colour and relief follow the same crumbled edges.
Canvas vaultBrick(Rng& r) {
    const int W = 256, H = 256;
    const std::uint32_t s = r.next();
    const Bond bond{W, H, 16, 5, 1.6};
    std::vector<double> height(W * H);
    std::vector<double> insideAt(W * H);
    std::vector<std::uint32_t> ids(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double u = x / double(W), v = y / double(H);
            double inside;
            std::uint32_t id;
            bond.at(x + 0.5, y + 0.5, inside, id);
            // With zero noise this pulls each edge in by 0.8 pixels, widening the gap from 3.2 to
            // 4.8; the noise then makes it ragged.
            inside += 1.4 * img::fbm(u, v, 32, 2, s + 1) - 0.8;  // worn, crumbling edges
            const std::size_t i = std::size_t(y * W + x);
            insideAt[i] = inside;
            ids[i] = id;
            height[i] =
                2.5 * fm::smoothstep(-1.0, 2.0, inside) + 0.6 * img::fbm(u, v, 48, 3, s + 2);
        }
    const std::vector<double> light = img::shade(height, W, H, 0.5);
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double u = x / double(W), v = y / double(H);
            const std::size_t i = std::size_t(y * W + x);
            // Two separate values per brick: h1 sets the tone, h2 picks about 15 percent of the
            // bricks for a darker tint.
            const double h1 = img::hash01(ids[i], 1, s), h2 = img::hash01(ids[i], 2, s);
            Rgba brick = img::lerp(img::rgb(0.33, 0.16, 0.11), img::rgb(0.26, 0.13, 0.1), h1);
            if (h2 > 0.85) brick = img::lerp(brick, img::rgb(0.14, 0.1, 0.09), 0.7);
            brick = img::mul(brick, 0.8 + 0.3 * img::fbm(u, v, 24, 3, s + 3));
            const Rgba lime =
                img::mul(img::rgb(0.5, 0.48, 0.42), 0.75 + 0.3 * img::fbm(u, v, 64, 2, s + 4));
            Rgba col = img::lerp(lime, brick, fm::smoothstep(-0.5, 1.0, insideAt[i]));
            // Old limewash still clinging in patches, and damp rising from the floor.
            const double wash = fm::smoothstep(0.2, 0.45, img::fbm(u, v, 3, 4, s + 5));
            col = img::lerp(col, img::rgb(0.52, 0.5, 0.45), 0.45 * wash);
            const double damp = 0.5 + 0.5 * img::fbm(u, v, 2, 3, s + 6);
            // Damp comes from coarse noise on both axes, not from v, so it leaves no step where
            // tiles meet. The clamp stops steep relief from going black or glaring.
            col = img::mul(col, (1.0 - 0.35 * damp) * fm::clamp(light[i], 0.45, 1.4));
            col.a = 1.0;
            out.at(x, y) = col;
        }
    return out;
}

Canvas vaultPlaster(Rng& r) {
    const int W = 256, H = 256;
    const std::uint32_t s = r.next();
    // The same layout numbers as in vaultBrick, so courses and joints fall in the same places in
    // both textures.
    const Bond bond{W, H, 16, 5, 1.6};
    std::vector<double> height(W * H), flaked(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double u = x / double(W), v = y / double(H);
            const std::size_t i = std::size_t(y * W + x);
            // Where the plaster has fallen, the brick beneath shows.
            flaked[i] = fm::smoothstep(0.42, 0.47, img::fbm(u, v, 3, 5, s + 1));
            // Only the crests of the ridged noise, above 0.94, become cracks. The colour pass
            // repeats this expression, and both need the same arguments and seed to keep the dark
            // line in its groove.
            const double crack = fm::smoothstep(0.94, 0.99, img::ridged(u, v, 3, 4, s + 2));
            height[i] = 1.0 - 1.2 * flaked[i] + 0.5 * img::fbm(u, v, 32, 3, s + 3) - crack;
        }
    const std::vector<double> light = img::shade(height, W, H, 0.55);
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double u = x / double(W), v = y / double(H);
            const std::size_t i = std::size_t(y * W + x);
            Rgba col =
                img::mul(img::rgb(0.62, 0.58, 0.5), 0.9 + 0.12 * img::fbm(u, v, 6, 3, s + 4));
            // Candle soot darkens towards the top of the tile, water runs down in streaks.
            const double streak = 0.5 + 0.5 * img::fbm(u, v, 24, 2, 2, s + 5);
            col = img::lerp(col, img::rgb(0.42, 0.36, 0.27),
                            0.35 * fm::smoothstep(0.55, 0.8, streak));
            double inside;
            std::uint32_t id;
            bond.at(x + 0.5, y + 0.5, inside, id);
            Rgba brick = img::lerp(img::rgb(0.3, 0.15, 0.11), img::rgb(0.24, 0.12, 0.1),
                                   img::hash01(id, 1, s));
            brick = img::lerp(img::rgb(0.3, 0.28, 0.25), brick, fm::smoothstep(-0.5, 1.0, inside));
            // Laid over the streaks, so bare brick carries none of them; cracks and light come
            // last and affect both.
            col = img::lerp(col, brick, flaked[i]);
            const double crack = fm::smoothstep(0.94, 0.99, img::ridged(u, v, 3, 4, s + 2));
            col = img::mul(col, (1.0 - 0.55 * crack) * fm::clamp(light[i], 0.55, 1.3));
            col.a = 1.0;
            out.at(x, y) = col;
        }
    return out;
}

Canvas vaultFlagstone(Rng& r) {
    const int W = 256, H = 256;
    const std::uint32_t s = r.next();
    std::vector<double> height(W * H), edge(W * H);
    std::vector<std::uint32_t> ids(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double u = x / double(W), v = y / double(H);
            const std::size_t i = std::size_t(y * W + x);
            // Bending u by about 5 pixels at most (0.02 of 256) breaks up the straight borders
            // between cells.
            const img::Cell c = img::worley(u + 0.02 * img::fbm(u, v, 8, 2, s + 1), v, 4, s + 2);
            ids[i] = c.id;
            // f2 - f1 is zero where two cells meet and grows inwards, so edge is 0 in the joint
            // and 1 on the stone. It drives both the height and the colour.
            edge[i] = fm::smoothstep(0.03, 0.1, c.f2 - c.f1);
            height[i] = 2.0 * edge[i] + 0.4 * img::fbm(u, v, 40, 3, s + 3);
        }
    const std::vector<double> light = img::shade(height, W, H, 0.5);
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double u = x / double(W), v = y / double(H);
            const std::size_t i = std::size_t(y * W + x);
            Rgba stone = img::lerp(img::rgb(0.4, 0.38, 0.34), img::rgb(0.32, 0.31, 0.3),
                                   img::hash01(ids[i], 3, s));
            stone = img::mul(stone, 0.85 + 0.25 * img::fbm(u, v, 16, 4, s + 4));
            // Worn smooth and dark where feet went, grit in the joints.
            const double worn = fm::smoothstep(0.1, 0.5, img::fbm(u, v, 2, 3, s + 5));
            stone = img::lerp(stone, img::rgb(0.26, 0.25, 0.23), 0.35 * worn);
            Rgba col = img::lerp(img::rgb(0.12, 0.11, 0.1), stone, edge[i]);
            col = img::mul(col, fm::clamp(light[i], 0.5, 1.35));
            col.a = 1.0;
            out.at(x, y) = col;
        }
    return out;
}

Canvas rottenWood(Rng& r) {
    const int W = 256, H = 256;
    const std::uint32_t s = r.next();
    const int boards = 4;
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double u = x / double(W), v = y / double(H);
            const double vc = (y + 0.5) / double(H);  // pixel centres: the gaps match at the seam
            const int board = int(vc * boards) % boards;
            const double lv = vc * boards - board;
            // 4 cells along u against 64 along v draw the grain out along the board. Each board
            // has its own seed, s + 1 to s + 4; a ninth board would reach s + 9, which the rot
            // uses.
            const double grain = img::fbm(u, v, 4, 64, 3, s + 1 + std::uint32_t(board));
            Rgba col =
                img::lerp(img::rgb(0.3, 0.22, 0.15), img::rgb(0.2, 0.15, 0.1), 0.5 + 0.5 * grain);
            col = img::mul(col, 0.85 + 0.2 * img::hash01(std::uint32_t(board), 7, s));
            // Rot: soft black-green patches eaten into the boards, worst at their ends.
            const double rot = fm::smoothstep(0.2, 0.5, img::fbm(u, v, 4, 4, s + 9));
            col = img::lerp(col, img::rgb(0.08, 0.09, 0.06), 0.75 * rot);
            // lv crosses a board of 64 pixels, so each side darkens over its last 2.6 pixels, down
            // to 0.3 brightness in the gap.
            const double gap = fm::smoothstep(0.0, 0.04, lv) * fm::smoothstep(1.0, 0.96, lv);
            col = img::mul(col, 0.3 + 0.7 * gap);
            col.a = 1.0;
            out.at(x, y) = col;
        }
    return out;
}

Canvas vaultIron(Rng& r) {
    const int W = 128, H = 128;
    const std::uint32_t s = r.next();
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const double u = x / double(W), v = y / double(H);
            Rgba col =
                img::mul(img::rgb(0.13, 0.12, 0.12), 0.8 + 0.35 * img::fbm(u, v, 16, 4, s + 1));
            const double bloom = fm::smoothstep(0.25, 0.6, img::fbm(u, v, 6, 4, s + 2));
            col = img::lerp(col, img::rgb(0.34, 0.16, 0.07), 0.7 * bloom);
            // Reversed edges again: 1 where f1 is 0.05 or less, 0 from 0.25 outwards. It comes
            // after the rust, so pits darken rust and bare metal alike.
            const double pit = fm::smoothstep(0.25, 0.05, img::worley(u, v, 24, s + 3).f1);
            col = img::mul(col, 1.0 - 0.4 * pit);
            col.a = 1.0;
            out.at(x, y) = col;
        }
    return out;
}

}  // namespace

// Each painter draws once from its Rng and offsets that value for every noise layer. A new layer
// needs an offset not yet taken in its painter, or its pattern may follow an existing one.
void addVault(std::vector<TextureRecipe>& out) {
    out.push_back({"vault_brick", vaultBrick, 3});
    out.push_back({"vault_plaster", vaultPlaster, 3});
    out.push_back({"vault_flagstone", vaultFlagstone, 3});
    out.push_back({"rotten_wood", rottenWood, 3});
    out.push_back({"vault_iron", vaultIron, 3});
}

}  // namespace assetgen::recipes
