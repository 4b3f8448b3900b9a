// Tileable surfaces for the cellar levels: every pattern wraps on both axes.
#include <algorithm>
#include <cmath>

#include "recipes.h"

namespace assetgen::recipes {
namespace {

using img::Canvas;
using img::Rgba;

// Takes one draw from r, and the caller then adds small offsets to it to seed separate noise
// layers. It advances r, so moving this call changes whatever the recipe draws afterwards.
std::uint32_t seed32(Rng& r) {
    return r.next();
}

// Splits `total` into parts between lo and hi that add up exactly.
std::vector<int> partition(Rng& r, int total, int lo, int hi) {
    std::vector<int> parts;
    int left = total;
    // The parts pushed so far plus left equal total at every turn, so the final push closes the
    // sum. A total no larger than hi comes back as a single part with no draw made.
    while (left > hi) {
        int p = lo + r.below(hi - lo + 1);
        // Avoids a sliver at the end by leaving exactly lo. With widths of 50 to 104 and 120 left,
        // a draw of 90 would leave 30, so 70 is taken and 50 remains.
        if (left - p < lo) p = left - lo;
        parts.push_back(p);
        left -= p;
    }
    parts.push_back(left);
    return parts;
}

struct BlockHit {
    double inside;  // distance inside the block's edge, in pixels (negative: in the joint)
    // Row times 64 plus the index within the row, so it is unique while a row has no more than 64
    // blocks. The recipes hash it to give a whole block one tone.
    int id;
    double lx, ly;  // position within the block
};

// Finds the block under a pixel in a wall of rows, each row a run of blocks with a shift.
struct Courses {
    // Parallel lists with one entry per row. rowTop starts at 0 and ascends, which the search in
    // at() relies on.
    std::vector<int> rowTop, rowH, shift;
    // Left edges and widths for each row, before its shift is applied. The widths of a row must
    // add up to w or the pattern will not wrap.
    std::vector<std::vector<int>> blockX, blockW;
    int w, h;

    BlockHit at(double x, double y, double radius) const {
        // Joints are kept off the tile's own edges.
        x = std::fmod(x + 11.0, double(w));
        // fmod keeps the sign of its first argument, so coordinates must not go below -11 in x or
        // -9 in y. Pixel centres start at 0.5. With h = 256, y = 250.5 becomes 3.5 and lands in
        // the first row.
        y = std::fmod(y + 9.0, double(h));
        int row = 0;
        while (row + 1 < int(rowTop.size()) && y >= rowTop[std::size_t(row) + 1]) ++row;
        double ly = y - rowTop[std::size_t(row)];
        // Adding 4 * w keeps the argument positive for shifts below w. With w = 256, x = 10.5 and
        // shift = 200 the result is 66.5. A block cut by the tile edge therefore continues on the
        // other side.
        double xx = std::fmod(x - shift[std::size_t(row)] + 4.0 * w, double(w));
        const auto& bx = blockX[std::size_t(row)];
        const auto& bw = blockW[std::size_t(row)];
        std::size_t b = 0;
        while (b + 1 < bx.size() && xx >= bx[b + 1]) ++b;
        double lx = xx - bx[b];
        double hw = bw[b] / 2.0, hh = rowH[std::size_t(row)] / 2.0;
        // The box fills the block's whole cell, so neighbours touch and joints have no width of
        // their own except at the rounded corners. The recipes open them by offsetting inside and
        // by where they set their thresholds.
        double sd = img::roundedBox(lx - hw, ly - hh, hw, hh, radius);
        return {-sd, row * 64 + int(b), lx, ly};
    }
};

Courses makeCourses(Rng& r, int w, int h, std::vector<int> heights, int wLo, int wHi,
                    bool running) {
    Courses c;
    c.w = w;
    c.h = h;
    int top = 0;
    // The heights must add up to h. Each row draws its widths first and its shift second, so
    // swapping the two changes every wall made from the same seed.
    for (std::size_t i = 0; i < heights.size(); ++i) {
        c.rowTop.push_back(top);
        c.rowH.push_back(heights[i]);
        top += heights[i];
        // In running bond the widths are all wLo, so w must be a multiple of it: 256 / 64 gives
        // four bricks. Just the chosen branch is evaluated, so partition makes no draws here.
        std::vector<int> widths =
            running ? std::vector<int>(std::size_t(w / wLo), wLo) : partition(r, w, wLo, wHi);
        std::vector<int> xs;
        int x = 0;
        for (int wd : widths) {
            xs.push_back(x);
            x += wd;
        }
        c.blockX.push_back(xs);
        c.blockW.push_back(widths);
        // Running bond alternates between 0 and half a block, which needs an even number of rows
        // to carry on across the top and bottom of the tile. Other walls slide each row by a
        // random amount.
        c.shift.push_back(running ? int(i % 2) * wLo / 2 : r.below(w));
    }
    return c;
}

// Positive warm raises red and lowers blue by the same share while green holds still; negative
// warm cools the tone.
Rgba toneOf(Rgba base, double k, double warm) {
    return {base.r * k * (1.0 + warm), base.g * k, base.b * k * (1.0 - warm), 1.0};
}

Canvas stoneWall(Rng& r) {
    const int W = 256, H = 256;
    auto s = seed32(r);
    Courses c = makeCourses(r, W, H, partition(r, H, 44, 60), 50, 104, false);
    // Two passes are needed because shade works on the complete height map. The first pass keeps
    // its block hits so that colour and relief follow the same edges.
    std::vector<double> height(W * H);
    std::vector<BlockHit> hits(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            double wob = 4.0 * img::fbm(u, v, 8, 3, s + 1) +
                         1.5 * img::fbm(u, v, 32, 2, s + 9);  // hand-cut edges
            BlockHit b = c.at(x + 0.5, y + 0.5, 9.0);
            // Shifting the distance moves the outline itself. It is stored after the shift, so the
            // second pass sees the same ragged edge.
            b.inside += wob;
            hits[std::size_t(y * W + x)] = b;
            // A wide ramp, from 2.5 px outside to 7 px inside, gives the stone a rounded shoulder
            // for the shading to catch.
            double stone = fm::smoothstep(-2.5, 7.0, b.inside);
            double bump = 0.5 + 0.5 * img::fbm(u, v, 16, 4, s + 2);
            height[std::size_t(y * W + x)] =
                stone * (0.75 + 0.25 * bump) * 6.0 + 0.6 * img::fbm(u, v, 64, 2, s + 3);
        }
    std::vector<double> light = img::shade(height, W, H, 0.35);
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            const BlockHit& b = hits[std::size_t(y * W + x)];
            // The second hash argument picks an independent value for the same stone, so
            // brightness (0.75 to 1.2) and warmth vary separately.
            double k = 0.75 + 0.45 * img::hash01(std::uint32_t(b.id), 1, s);
            double warm = 0.12 * (img::hash01(std::uint32_t(b.id), 2, s) - 0.3);
            Rgba stone = toneOf(img::rgb(0.42, 0.385, 0.34), k, warm);
            double grain = img::fbm(u, v, 32, 3, s + 4);
            stone = img::mul(stone, 0.88 + 0.22 * grain);
            double pits = fm::smoothstep(0.35, 0.6, img::fbm(u, v, 48, 2, s + 5));
            stone = img::mul(stone, 1.0 - 0.25 * pits);
            Rgba mortar =
                img::mul(img::rgb(0.30, 0.285, 0.25), 0.8 + 0.3 * img::fbm(u, v, 64, 2, s + 6));
            // Much narrower than the height ramp: the colour switches from mortar to stone quickly
            // while the relief still slopes.
            double t = fm::smoothstep(-1.0, 1.5, b.inside);
            Rgba col = img::lerp(mortar, stone, t);
            // Edges of each stone sit in shadow; damp has run down the face.
            double ao = 0.7 + 0.3 * fm::smoothstep(0.0, 8.0, b.inside);
            // 24 cells across but 2 down stretches the noise into vertical runs.
            double streak = fm::smoothstep(0.0, 0.55, img::fbm(u, v, 24, 2, 3, s + 7));
            double damp = 0.5 + 0.5 * img::fbm(u, v, 3, 3, s + 8);
            // Streaks count in proportion to damp, so dry areas stay clean. With both at 1 the
            // factor bottoms out at 0.3.
            double grime = 1.0 - 0.5 * streak * damp - 0.2 * damp;
            double lit = light[std::size_t(y * W + x)];
            col = img::mul(col, ao * grime * fm::clamp(lit, 0.4, 1.5));
            // A faint green-black of mould in the wettest joints.
            double mould = fm::smoothstep(0.2, 0.7, damp) * (1.0 - t) * 0.4;
            col = img::lerp(col, img::rgb(0.12, 0.15, 0.1), mould);
            // Alpha is set outright after the multiplications and blends, so the tile is opaque
            // whatever they did to it.
            col.a = 1.0;
            out.at(x, y) = col;
        }
    return out;
}

Canvas brickWall(Rng& r) {
    const int W = 256, H = 256;
    auto s = seed32(r);
    // Twelve courses (a brick is three times as long as it is high) that add up to the tile.
    Courses c =
        makeCourses(r, W, H, {22, 21, 21, 22, 21, 21, 22, 21, 21, 22, 21, 21}, 64, 64, true);
    std::vector<double> height(W * H);
    std::vector<BlockHit> hits(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            BlockHit b = c.at(x + 0.5, y + 0.5, 2.5);
            // Subtracting 1.5 pulls each brick in by that much on every side, leaving a joint of
            // about 3 px between neighbours. The noise then nibbles at it.
            b.inside += 1.2 * img::fbm(u, v, 32, 2, s + 1) - 1.5;  // chipped arrises
            hits[std::size_t(y * W + x)] = b;
            double brick = fm::smoothstep(-1.0, 2.5, b.inside);
            // The hollows are multiplied by brick, so they pit the faces and leave the mortar
            // alone.
            height[std::size_t(y * W + x)] =
                brick * 3.0 + 0.5 * img::fbm(u, v, 64, 2, s + 2) -
                0.8 * brick * fm::smoothstep(0.45, 0.7, img::fbm(u, v, 32, 3, s + 3));
        }
    std::vector<double> light = img::shade(height, W, H, 0.45);
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            const BlockHit& b = hits[std::size_t(y * W + x)];
            double h1 = img::hash01(std::uint32_t(b.id), 1, s),
                   h2 = img::hash01(std::uint32_t(b.id), 2, s);
            Rgba brick = img::lerp(img::rgb(0.44, 0.2, 0.14), img::rgb(0.36, 0.17, 0.13), h1);
            // About 18% of the bricks, as h2 is a hash of the brick id and so is the same over the
            // whole brick.
            if (h2 > 0.82) brick = img::lerp(brick, img::rgb(0.2, 0.12, 0.1), 0.6);  // over-fired
            brick = img::mul(brick, 0.85 + 0.25 * img::fbm(u, v, 32, 3, s + 4));
            brick = img::mul(brick,
                             1.0 - 0.25 * fm::smoothstep(0.3, 0.7, img::fbm(u, v, 64, 1, s + 5)));
            Rgba mortar =
                img::mul(img::rgb(0.38, 0.36, 0.33), 0.8 + 0.3 * img::fbm(u, v, 64, 2, s + 6));
            double t = fm::smoothstep(-0.5, 1.0, b.inside);
            Rgba col = img::lerp(mortar, brick, t);
            // Salt bloom and soot.
            double salt = fm::smoothstep(0.3, 0.8, img::fbm(u, v, 4, 4, s + 7));
            // Applied after brick and mortar are mixed, so the bloom runs across the joints.
            col = img::lerp(col, img::rgb(0.55, 0.53, 0.5), 0.25 * salt);
            double soot = 0.5 + 0.5 * img::fbm(u, v, 2, 3, s + 8);
            // Edge shadow, soot and light multiply together; at their lowest they give about 0.7 *
            // 0.7 * 0.4, or 0.2.
            col = img::mul(col, (0.7 + 0.3 * fm::smoothstep(0.0, 4.0, b.inside)) *
                                    (1.0 - 0.3 * soot) *
                                    fm::clamp(light[std::size_t(y * W + x)], 0.4, 1.5));
            col.a = 1.0;
            out.at(x, y) = col;
        }
    return out;
}

Canvas floorConcrete(Rng& r) {
    const int W = 256, H = 256;
    auto s = seed32(r);
    std::vector<double> height(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            img::Cell cell = img::worley(u, v, 40, s + 1);
            // Pores fade out between 0.05 and 0.22 from a cell's point, and the hash lets about
            // three cells in ten have one.
            double pore = fm::smoothstep(0.22, 0.05, cell.f1) *
                          (img::hash01(cell.id, 0, s) > 0.7 ? 1.0 : 0.0);
            // Keeps just the crests of the ridged noise, which form thin lines. The colour pass
            // repeats this call with the same arguments; change both together or the dark line
            // will leave its groove.
            double crack = fm::smoothstep(0.93, 0.985, img::ridged(u, v, 3, 3, s + 2));
            height[std::size_t(y * W + x)] =
                0.8 * img::fbm(u, v, 32, 3, s + 3) - 1.5 * pore - 2.0 * crack;
        }
    std::vector<double> light = img::shade(height, W, H, 0.5);
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            Rgba col = img::rgb(0.42, 0.41, 0.39);
            col = img::mul(col, 0.85 + 0.2 * img::fbm(u, v, 8, 4, s + 4));
            // Hashed from whole pixel coordinates, so each pixel is independent and there is no
            // seam to hide.
            double speck = img::hash01(std::uint32_t(x), std::uint32_t(y), s + 5);
            col = img::mul(col, 0.93 + 0.14 * speck);
            img::Cell agg = img::worley(u, v, 24, s + 6);
            // The choice between lighter and darker depends on the cell id, so a chip of aggregate
            // has one even shade.
            if (agg.f1 < 0.18) col = img::mul(col, img::hash01(agg.id, 1, s) > 0.5 ? 1.08 : 0.9);
            // Old oil and water stains: dark patches with darker rims.
            double st = img::fbm(u, v, 2, 5, s + 7);
            double stain = fm::smoothstep(0.05, 0.3, st);
            // A band around one noise level: strongest at st = 0.06 and gone at 0.03 and 0.09. The
            // stain begins at 0.05, so the band traces its outline.
            double rim = fm::smoothstep(0.03, 0.0, std::fabs(st - 0.06)) * 0.6;
            col = img::lerp(col, img::rgb(0.24, 0.23, 0.21), 0.3 * stain);
            col = img::mul(col, 1.0 - 0.12 * rim);
            double rust = fm::smoothstep(0.4, 0.7, img::fbm(u, v, 4, 3, s + 8));
            col = img::lerp(col, img::rgb(0.35, 0.22, 0.13), 0.35 * rust);
            double crack = fm::smoothstep(0.93, 0.985, img::ridged(u, v, 3, 3, s + 2));
            col = img::mul(
                col, (1.0 - 0.6 * crack) * fm::clamp(light[std::size_t(y * W + x)], 0.5, 1.4));
            col.a = 1.0;
            out.at(x, y) = col;
        }
    return out;
}

Canvas floorWood(Rng& r) {
    const int W = 256, H = 256, plank = 32;
    auto s = seed32(r);
    std::vector<int> joint(H / plank);
    // One random position for each of the eight plank rows.
    for (int& j : joint) j = r.below(W);
    std::vector<double> height(W * H);
    std::vector<int> board(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int yy = (y + 13) % H;  // plank gaps kept off the tile's own edge
            int p = yy / plank;
            double ly = (yy % plank) + 0.5;
            int jx = joint[std::size_t(p)];
            double dj = std::fabs(std::fmod(x - jx + 1.5 * W, double(W)) -
                                  W / 2.0);  // distance from the joint
            double edge = std::min({ly, plank - ly, W / 2.0 - dj + 0.5});
            // Each row holds two boards, numbered p * 2 and p * 2 + 1. Adding W keeps the
            // remainder from going negative: x = 10 and jx = 200 give 66, the first board.
            board[std::size_t(y * W + x)] = p * 2 + ((x - jx + W) % W < W / 2 ? 0 : 1);
            double gap = fm::smoothstep(0.3, 1.8, edge);
            // 4 cells along x against 64 along y draws the noise out into fibres along the plank.
            height[std::size_t(y * W + x)] =
                2.0 * gap + 0.4 * img::fbm(x / double(W), y / double(H), 4, 64, 2, s + 1);
        }
    std::vector<double> light = img::shade(height, W, H, 0.5);
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            int b = board[std::size_t(y * W + x)];
            double h1 = img::hash01(std::uint32_t(b), 3, s),
                   h2 = img::hash01(std::uint32_t(b), 4, s);
            // Grain runs along the planks; rings come from a warped sine across them.
            double warp = 3.0 * img::fbm(u, v, 2, 8, 3, s + 10 + std::uint32_t(b));
            // Must use the same offset of 13 as the first pass, or rings and nails would slip off
            // the planks in the height map.
            const int yy = (y + 13) % H;
            // sinTurns counts in whole turns, so 0.09 per pixel makes a ring about every 11 px
            // across the plank. h2 shifts the phase so that boards do not line up.
            double rings = 0.5 + 0.5 * fm::sinTurns((yy % plank) * 0.09 + warp + h2 * 7.0);
            double fibre = img::fbm(u, v, 2, 64, 3, s + 2);
            Rgba col = img::lerp(img::rgb(0.38, 0.26, 0.16), img::rgb(0.25, 0.16, 0.09), h1);
            col = img::mul(col, 0.8 + 0.25 * rings + 0.15 * fibre);
            // Worn paths where feet pass, dirt elsewhere.
            double wear = fm::smoothstep(0.0, 0.6, img::fbm(u, v, 2, 3, s + 5));
            col = img::lerp(col, img::rgb(0.4, 0.32, 0.22), 0.25 * wear);
            double dirt = fm::smoothstep(0.2, 0.7, img::fbm(u, v, 8, 3, s + 6));
            col = img::lerp(col, img::rgb(0.1, 0.08, 0.06), 0.4 * dirt);
            col = img::mul(col, fm::clamp(light[std::size_t(y * W + x)], 0.3, 1.4));
            // The height doubles as a mask: low ground is darkened to as little as 0.35, on top of
            // the shading.
            double hgt = height[std::size_t(y * W + x)];
            col = img::mul(col, 0.35 + 0.65 * fm::smoothstep(0.2, 1.6, hgt));
            // Nail heads beside each joint.
            int p = yy / plank;
            double nx = std::fmod(joint[std::size_t(p)] + 6.0, double(W));
            // ny is in the shifted yy coordinates, like p. The two nails sit a quarter of the
            // plank's width in from its edges, at 8 and 24 of 32.
            for (double ny : {p * plank + 8.0, p * plank + 24.0}) {
                double d =
                    std::sqrt((x + 0.5 - nx) * (x + 0.5 - nx) + (yy + 0.5 - ny) * (yy + 0.5 - ny));
                // The edges are passed high to low, so the head is solid within 1.2 px and gone by
                // 2.2.
                col = img::lerp(col, img::rgb(0.08, 0.07, 0.07), fm::smoothstep(2.2, 1.2, d));
            }
            col.a = 1.0;
            out.at(x, y) = col;
        }
    return out;
}

Canvas doorWood(Rng& r) {
    const int W = 256, H = 256, boardW = 64;
    auto s = seed32(r);
    struct Knot {
        double x, y, rad;
    };
    std::vector<Knot> knots;
    // Braced initialisers evaluate left to right, so the draws go to x, y and rad in that order.
    // Function arguments would not guarantee it.
    for (int k = 0; k < 3; ++k) knots.push_back({r.range(0, W), r.range(0, H), r.range(7, 11)});
    Canvas out(W, H);
    std::vector<double> height(W * H);
    // Holds the unlit colour until the height map is complete and can be shaded.
    std::vector<Rgba> base(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            int bi = x / boardW;
            double lx = (x % boardW) + 0.5;
            // Grain bends around knots.
            double bend = 0.0, knotDark = 0.0;
            for (const Knot& k : knots) {
                // Shortest signed offset around the tile. A pixel centre at 250.5 and a knot at 4
                // are -9.5 apart, not 246.5, so a knot near an edge carries on across it.
                double dx = std::fmod(x + 0.5 - k.x + 1.5 * W, double(W)) - W / 2.0;
                double dy = std::fmod(y + 0.5 - k.y + 1.5 * H, double(H)) - H / 2.0;
                // Scaling dy squared by 0.12 makes the pull reach nearly three times as far along
                // the board as across it.
                double d = std::sqrt(dx * dx + dy * dy * 0.12);
                // Pushes the grain opposite ways on the two sides of the knot. For rad = 10 the
                // push is 25 px at the centre and about 9 px at a distance of 20.
                bend += k.rad * 2.5 * fm::exp(-d / (k.rad * 2.0)) * (dx >= 0 ? 1.0 : -1.0);
                double dk = std::sqrt(dx * dx + dy * dy * 0.25);
                double ringed = 0.6 + 0.4 * fm::sinTurns(dk / 2.2);
                // Taking the maximum, not the sum, keeps overlapping knots from going beyond full
                // darkness.
                knotDark = std::max(knotDark, fm::smoothstep(k.rad, k.rad * 0.3, dk) * ringed);
            }
            double warp = 6.0 * img::fbm(u, v, 4, 1, 3, s + 1 + std::uint32_t(bi));
            double rings = fm::frac((lx + bend + warp) * 0.11 + bi * 0.37);
            // Builds slowly from 0.6 to 0.9 and drops sharply by 1.0, like late wood in a growth
            // ring. It is 0 at both ends, so the jump in frac does not show.
            double late = fm::smoothstep(0.6, 0.9, rings) * (1.0 - fm::smoothstep(0.9, 1.0, rings));
            double fibre = img::fbm(u, v, 32, 2, 3, s + 2);
            Rgba col = img::lerp(img::rgb(0.42, 0.26, 0.14), img::rgb(0.3, 0.18, 0.1),
                                 img::hash01(std::uint32_t(bi), 0, s));
            col = img::mul(col, 0.92 - 0.3 * late + 0.12 * fibre);
            col = img::lerp(col, img::rgb(0.12, 0.07, 0.04), 0.8 * knotDark);
            double dirt = fm::smoothstep(0.1, 0.7, img::fbm(u, v, 4, 3, s + 3));
            col = img::lerp(col, img::rgb(0.1, 0.07, 0.05), 0.35 * dirt);
            base[std::size_t(y * W + x)] = col;
            // Distance to the nearer side of the board. Boards of 64 divide the tile evenly, so a
            // seam falls on the tile's own edge and matches when repeated.
            double seam = std::min(lx, boardW - lx);
            height[std::size_t(y * W + x)] =
                2.5 * fm::smoothstep(0.5, 2.5, seam) - 0.4 * late + 0.2 * fibre;
        }
    std::vector<double> light = img::shade(height, W, H, 0.6);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            Rgba col = img::mul(base[std::size_t(y * W + x)],
                                fm::clamp(light[std::size_t(y * W + x)], 0.35, 1.4));
            double seam = std::min((x % boardW) + 0.5, boardW - (x % boardW) - 0.5);
            // Darkens the seam beyond what shading gives, to about 0.3 at its deepest.
            col = img::mul(col, 0.3 + 0.7 * fm::smoothstep(0.3, 2.0, seam));
            col.a = 1.0;
            out.at(x, y) = col;
        }
    return out;
}

Canvas steel(Rng& r) {
    const int W = 256, H = 256;
    auto s = seed32(r);
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            // 2 cells across and 96 down leave long horizontal brush marks.
            double brushed = img::fbm(u, v, 2, 96, 3, s + 1);
            double cloud = img::fbm(u, v, 3, 4, s + 2);
            Rgba col = img::rgb(0.2, 0.215, 0.235);
            col = img::mul(col, 0.9 + 0.1 * brushed + 0.15 * cloud);
            double smudge = fm::smoothstep(0.2, 0.7, img::fbm(u, v, 6, 3, s + 3));
            col = img::lerp(col, img::rgb(0.1, 0.1, 0.1), 0.35 * smudge);
            double pit = img::hash01(std::uint32_t(x), std::uint32_t(y), s + 4);
            // Roughly 3 pixels in 1000, or about 200 over the tile.
            if (pit > 0.997) col = img::mul(col, 0.5);
            col.a = 1.0;
            out.at(x, y) = col;
        }
    // Scratches: thin bright lines, mostly along two directions, wrapping at the edges.
    for (int k = 0; k < 90; ++k) {
        // Angles are in turns: about 14 or 112 degrees, with a random spread. The extra half turn
        // just sends the stroke the other way from its start.
        double ang = (r.chance(0.6) ? 0.04 : 0.31) + 0.05 * r.gauss() + (r.chance(0.5) ? 0.5 : 0.0);
        // The first 20 scratches may be long and, further down, the first 12 may also be wider;
        // the rest stay short and fine.
        double len = r.range(8.0, k < 20 ? 120.0 : 50.0);
        double ax = r.range(0, W), ay = r.range(0, H);
        double bx = ax + len * fm::cosTurns(ang), by = ay + len * fm::sinTurns(ang);
        double wdt = r.range(0.3, k < 12 ? 0.8 : 0.55), bright = r.range(0.03, 0.1);
        // The two-pixel margin covers the stroke's half width plus its soft edge, at most 1.3 px.
        // The range may leave the tile, and blendWrapped brings those pixels back in.
        int x0 = int(std::floor(std::min(ax, bx) - 2)), x1 = int(std::ceil(std::max(ax, bx) + 2));
        int y0 = int(std::floor(std::min(ay, by) - 2)), y1 = int(std::ceil(std::max(ay, by) + 2));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double d = img::segmentDistance(x + 0.5, y + 0.5, ax, ay, bx, by);
                double cov = fm::clamp(wdt - d + 0.5, 0.0, 1.0);
                if (cov > 0.0)
                    out.blendWrapped(
                        x, y, img::rgb(0.22 + bright * 2, 0.23 + bright * 2, 0.25 + bright * 2),
                        cov * 0.45);
            }
    }
    return out;
}

Canvas rustMetal(Rng& r) {
    const int W = 128, H = 128;
    auto s = seed32(r);
    std::vector<double> height(W * H), cover(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            // Never below 0.35, so some rust tints even the barest metal.
            double c = 0.35 + 0.65 * fm::smoothstep(-0.45, 0.25,
                                                    img::fbm(u, v, 2, 6, s + 1) +
                                                        0.3 * img::fbm(u, v, 16, 3, s + 7));
            cover[std::size_t(y * W + x)] = c;
            img::Cell cell = img::worley(u, v, 20, s + 2);
            // Rust stands proud of the metal and is rougher, as both terms scale with c; the pits
            // are cut regardless of it.
            height[std::size_t(y * W + x)] = 1.5 * c + 0.8 * c * img::fbm(u, v, 16, 3, s + 3) -
                                             0.8 * fm::smoothstep(0.25, 0.05, cell.f1);
        }
    std::vector<double> light = img::shade(height, W, H, 0.7);
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            double c = cover[std::size_t(y * W + x)];
            Rgba metal =
                img::mul(img::rgb(0.24, 0.23, 0.22), 0.85 + 0.2 * img::fbm(u, v, 2, 32, 2, s + 4));
            double t = 0.5 + 0.5 * img::fbm(u, v, 8, 4, s + 5);
            Rgba rust = img::lerp(img::rgb(0.5, 0.24, 0.1), img::rgb(0.27, 0.12, 0.06), t);
            // Rust darkens as t rises, but above 0.7 a brighter orange is mixed back in, up to
            // 60%.
            rust = img::lerp(rust, img::rgb(0.62, 0.36, 0.16), fm::smoothstep(0.7, 0.9, t) * 0.6);
            Rgba col = img::lerp(metal, rust, c);
            double streak = fm::smoothstep(0.1, 0.6, img::fbm(u, v, 16, 2, 2, s + 6));
            // Weighted by 1 - c, so the run-off stains show mainly where the rust is thin.
            col = img::lerp(col, img::rgb(0.3, 0.15, 0.07), 0.3 * streak * (1.0 - c));
            col = img::mul(col, fm::clamp(light[std::size_t(y * W + x)], 0.45, 1.4));
            col.a = 1.0;
            out.at(x, y) = col;
        }
    return out;
}

Canvas plasterCeiling(Rng& r) {
    const int W = 256, H = 256;
    auto s = seed32(r);
    std::vector<double> height(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            // Repeated with the same arguments in the colour pass, so that the groove and its dark
            // line coincide.
            double crack = fm::smoothstep(0.95, 0.99, img::ridged(u, v, 2, 4, s + 1));
            height[std::size_t(y * W + x)] = 0.8 * img::fbm(u, v, 24, 3, s + 2) +
                                             0.3 * img::fbm(u, v, 96, 1, s + 3) - 1.5 * crack;
        }
    std::vector<double> light = img::shade(height, W, H, 0.5);
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            Rgba col =
                img::mul(img::rgb(0.7, 0.68, 0.62), 0.92 + 0.1 * img::fbm(u, v, 4, 3, s + 4));
            // Water stains dry in rings: darker at their edge.
            double st = img::fbm(u, v, 2, 4, s + 5);
            double inside = fm::smoothstep(0.12, 0.2, st);
            // Peaks at st = 0.14 and is gone 0.035 either side, just where the stain inside begins
            // to fill in.
            double rim = fm::smoothstep(0.035, 0.0, std::fabs(st - 0.14));
            col = img::lerp(col, img::rgb(0.55, 0.47, 0.35), 0.28 * inside);
            col = img::lerp(col, img::rgb(0.38, 0.3, 0.2), 0.3 * rim);
            // Mould speckles gathering in patches.
            double patch = fm::smoothstep(0.25, 0.55, img::fbm(u, v, 3, 3, s + 6));
            img::Cell cell = img::worley(u, v, 64, s + 7);
            // A cell is speckled when its hash falls below patch, so patch acts as a density: at
            // 0.3 about three cells in ten show.
            double speck = fm::smoothstep(0.3, 0.1, cell.f1) *
                           (img::hash01(cell.id, 0, s) < patch ? 1.0 : 0.0);
            col = img::lerp(col, img::rgb(0.15, 0.16, 0.12), 0.7 * speck);
            double crack = fm::smoothstep(0.95, 0.99, img::ridged(u, v, 2, 4, s + 1));
            col = img::mul(
                col, (1.0 - 0.5 * crack) * fm::clamp(light[std::size_t(y * W + x)], 0.6, 1.25));
            col = img::mul(col, 0.8 + 0.2 * (0.5 + 0.5 * img::fbm(u, v, 2, 2, s + 8)));
            col.a = 1.0;
            out.at(x, y) = col;
        }
    return out;
}

Canvas grass(Rng& r) {
    const int W = 128, H = 128;
    auto s = seed32(r);
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = x / double(W), v = y / double(H);
            Rgba soil =
                img::mul(img::rgb(0.13, 0.11, 0.07), 0.8 + 0.4 * img::fbm(u, v, 8, 3, s + 1));
            soil = img::lerp(soil, img::rgb(0.08, 0.13, 0.05),
                             0.5 + 0.5 * img::fbm(u, v, 4, 2, s + 2));
            soil.a = 1.0;
            out.at(x, y) = soil;
        }
    // Blades: tapered strokes leaning in random directions, darker at the root.
    for (int k = 0; k < 1700; ++k) {
        double ax = r.range(0, W), ay = r.range(0, H);
        double lean =
            0.25 + 0.12 * r.gauss();  // around straight up (a quarter turn from +x, y down)
        double len = r.range(5.0, 15.0);
        // Adding half a turn negates the cosine, so bx is ax + len * cos(lean). With y pointing
        // down, subtracting the sine goes up. A lean of 0.25 is upright; 0.35 with len = 10 ends
        // about 6 px left and 8 px up.
        double bx = ax - len * fm::cosTurns(lean + 0.5), by = ay - len * fm::sinTurns(lean);
        // Moving the middle sideways by up to 2 px bends the blade.
        double mx = (ax + bx) / 2.0 + r.range(-2.0, 2.0), my = (ay + by) / 2.0;
        // Sampled once at the root, so a blade has one tint and neighbours share it.
        double patch = 0.5 + 0.5 * img::fbm(ax / W, ay / H, 4, 2, s + 3);
        Rgba tip = img::rgb(r.range(0.16, 0.3) * (0.7 + 0.6 * patch), r.range(0.3, 0.46),
                            r.range(0.07, 0.14));
        if (r.chance(0.12)) tip = img::rgb(0.38, 0.36, 0.18);  // dry straw
        Rgba root = img::mul(tip, 0.35);
        double w0 = r.range(0.8, 1.5);
        int x0 = int(std::floor(std::min({ax, bx, mx}) - 2)),
            x1 = int(std::ceil(std::max({ax, bx, mx}) + 2));
        int y0 = int(std::floor(std::min({ay, by, my}) - 2)),
            y1 = int(std::ceil(std::max({ay, by, my}) + 2));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double px = x + 0.5, py = y + 0.5;
                double d1 = img::segmentDistance(px, py, ax, ay, mx, my);
                // The nearer of the two halves decides the position: along runs from 0 to 0.5 on
                // the lower half and from 0.5 to 1 on the upper. The 1e-9 in the divisors prevents
                // division by zero if a half has no length.
                double d2 = img::segmentDistance(px, py, mx, my, bx, by);
                // Position along the blade, for the taper and the colour.
                double along =
                    d1 < d2
                        ? 0.5 *
                              fm::clamp(((px - ax) * (mx - ax) + (py - ay) * (my - ay)) /
                                            ((mx - ax) * (mx - ax) + (my - ay) * (my - ay) + 1e-9),
                                        0.0, 1.0)
                        : 0.5 + 0.5 * fm::clamp(((px - mx) * (bx - mx) + (py - my) * (by - my)) /
                                                    ((bx - mx) * (bx - mx) + (by - my) * (by - my) +
                                                     1e-9),
                                                0.0, 1.0);
                // Tapers to nothing at the tip, where cover can still reach 0.5, so the point
                // fades out softly.
                double halfW = w0 * (1.0 - along);
                double cov = fm::clamp(halfW - std::min(d1, d2) + 0.5, 0.0, 1.0);
                if (cov > 0.0) out.blendWrapped(x, y, img::lerp(root, tip, along), cov);
            }
    }
    return out;
}

Canvas staticNoise(Rng& r) {
    const int W = 256, H = 256;
    Canvas out(W, H);
    for (int y = 0; y < H; ++y) {
        // Drawn once before the row's pixels. All values come straight from r in scan order, so
        // changing the loops changes the image.
        double line = r.range(0.7, 1.0);  // each scan line a little brighter or darker
        for (int x = 0; x < W; ++x) {
            // The floor of 0.15 keeps the darkest grain at about 0.1 even on the dimmest line.
            double v = (0.15 + 0.85 * r.uniform()) * line;
            out.at(x, y) = img::rgb(v, v, v);
        }
    }
    return out;
}

}  // namespace

void addSurfaces(std::vector<TextureRecipe>& out) {
    out.push_back({"stone_wall", stoneWall, 3});
    out.push_back({"brick_wall", brickWall, 3});
    out.push_back({"floor_concrete", floorConcrete, 3});
    out.push_back({"floor_wood", floorWood, 3});
    // The texture name differs from the function here and for staticNoise, which is registered as
    // noise.
    out.push_back({"wood", doorWood, 3});
    out.push_back({"steel", steel, 3});
    out.push_back({"rust_metal", rustMetal, 3});
    out.push_back({"plaster_ceiling", plasterCeiling, 3});
    out.push_back({"grass", grass, 3});
    out.push_back({"noise", staticNoise, 3});
}

}  // namespace assetgen::recipes
