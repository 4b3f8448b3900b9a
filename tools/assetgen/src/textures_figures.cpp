// Vorrelle's face and dress, the blood overlay, the vignette and the numerals.
#include <algorithm>
#include <cmath>
#include <string>

#include "recipes.h"

namespace assetgen::recipes {
namespace {

using img::Canvas;
using img::Rgba;

using Poly = std::vector<std::pair<double, double>>;

// ---- Numerals -------------------------------------------------------------------------

// Ellipse arc in glyph units; angles in turns, measured with y pointing down.
Poly arc(double cx, double cy, double rx, double ry, double a0, double a1, int steps = 40) {
    // Yields steps + 1 points with both ends included, so a full turn closes on itself. As y
    // points down, 0.25 is the bottom and 0.75 the top, and angles past 1 simply carry on round:
    // 0.75 to 1.4 runs from the top, through the right side and the bottom, to the lower left.
    Poly p;
    for (int i = 0; i <= steps; ++i) {
        double a = a0 + (a1 - a0) * i / steps;
        p.push_back({cx + rx * fm::cosTurns(a), cy + ry * fm::sinTurns(a)});
    }
    return p;
}

// Quadratic curve from a to b; the middle argument c is the control point, which pulls the curve
// without lying on it.
Poly bezier(std::pair<double, double> a, std::pair<double, double> c, std::pair<double, double> b,
            int steps = 24) {
    Poly p;
    for (int i = 0; i <= steps; ++i) {
        double t = double(i) / steps, s = 1.0 - t;
        p.push_back({s * s * a.first + 2 * s * t * c.first + t * t * b.first,
                     s * s * a.second + 2 * s * t * c.second + t * t * b.second});
    }
    return p;
}

// The end of a and the start of b become neighbours, so any gap is bridged by a straight segment.
// Where the two points coincide, as in the 2 and the 7, digit() measures against a zero-length
// segment.
Poly join(Poly a, const Poly& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Strokes of each numeral in a unit box (x right, y down).
std::vector<Poly> glyph(int d) {
    // Each inner list is one pen stroke; separate strokes are not connected, but digit() merges
    // them where they touch.
    switch (d) {
        case 0:
            return {arc(0.5, 0.5, 0.5, 0.5, 0.0, 1.0, 64)};
        case 1:
            return {{{0.2, 0.2}, {0.56, 0.0}, {0.56, 1.0}}, {{0.22, 1.0}, {0.9, 1.0}}};
        case 2: {
            // Runs from the left, over the top, to just below the middle of the right side; the
            // curve to the foot starts at top.back(), so the two meet without a kink in position.
            Poly top = arc(0.5, 0.28, 0.46, 0.28, 0.55, 1.07);
            return {join(top, bezier(top.back(), {0.5, 0.66}, {0.0, 1.0})),
                    {{0.0, 1.0}, {1.0, 1.0}}};
        }
        case 3:
            // The upper bowl ends at its bottom (y 0.52) and the lower one starts at its top (y
            // 0.48), so they overlap at the middle, where the short bar joins them.
            return {arc(0.5, 0.26, 0.42, 0.26, 0.6, 1.25),
                    arc(0.5, 0.74, 0.48, 0.26, 0.75, 1.4),
                    {{0.32, 0.5}, {0.5, 0.5}}};
        case 4:
            return {{{0.72, 1.0}, {0.72, 0.0}, {0.0, 0.7}, {1.0, 0.7}}};
        case 5:
            return {join({{0.92, 0.0}, {0.2, 0.0}, {0.14, 0.45}},
                         arc(0.5, 0.68, 0.46, 0.32, 0.62, 1.4))};
        case 6:
            return {arc(0.5, 0.68, 0.46, 0.32, 0.0, 1.0, 64),
                    bezier({0.86, 0.04}, {0.08, 0.05}, {0.04, 0.68})};
        case 7:
            return {{{0.0, 0.0}, {1.0, 0.0}},
                    join({{1.0, 0.0}}, bezier({1.0, 0.0}, {0.55, 0.45}, {0.42, 1.0}))};
        case 8:
            return {arc(0.5, 0.25, 0.38, 0.25, 0.0, 1.0, 56),
                    arc(0.5, 0.72, 0.46, 0.28, 0.0, 1.0, 56)};
        default:
            // With no strokes the distance in digit() stays at 1e9 and no pixel is written.
            return {};
    }
}

Canvas digit(int d, Rng& r) {
    const int W = 64, H = 96;
    // The unit box maps to x 14 to 50 and y 12 to 84. Stroke, outline and soft edge reach 7.5 px
    // further, to 6.5 and 91.5 at the extremes, so a wider stroke needs a smaller box to stay
    // inside 64 by 96.
    const double ox = 14.0, oy = 12.0, sx = 36.0, sy = 72.0;
    const double halfStroke = 4.8, outline = 2.2;
    std::vector<Poly> strokes = glyph(d);
    for (Poly& p : strokes)
        for (auto& [x, y] : p) {
            x = ox + x * sx;
            y = oy + y * sy;
        }
    auto s = r.next();
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // The nearest distance over all segments treats the strokes as one shape, so crossings
            // and joints do not get darker or thicker.
            double px = x + 0.5, py = y + 0.5, dist = 1e9;
            for (const Poly& p : strokes)
                for (std::size_t i = 0; i + 1 < p.size(); ++i)
                    dist = std::min(dist, img::segmentDistance(px, py, p[i].first, p[i].second,
                                                               p[i + 1].first, p[i + 1].second));
            // Coverage ramps over one pixel: it is 1 up to a distance of 4.3, 0.5 at 4.8 and 0
            // from 5.3. The outline does the same 2.2 px further out.
            double fill = fm::clamp(halfStroke - dist + 0.5, 0.0, 1.0);
            double edge = fm::clamp(halfStroke + outline - dist + 0.5, 0.0, 1.0);
            if (edge <= 0.0) continue;
            // Old bone: a faint yellowing toward the bottom and a little mottling.
            double mottle = img::fbm(px / W, py / H, 4, 3, s);
            Rgba bone =
                img::rgb(0.93 - 0.04 * py / H + 0.03 * mottle, 0.9 - 0.06 * py / H + 0.03 * mottle,
                         0.8 - 0.08 * py / H + 0.03 * mottle);
            Rgba dark = img::rgb(0.09, 0.06, 0.05);
            // Colour follows fill and alpha follows the wider edge, so the soft outer rim fades
            // out in the dark colour and leaves no pale fringe.
            Rgba c = img::lerp(dark, bone, fill);
            c.a = edge;
            out.at(x, y) = c;
        }
    return out;
}

// ---- Blood overlay --------------------------------------------------------------------

void stampDisc(std::vector<double>& f, int W, int H, double cx, double cy, double rad) {
    // The box is cut to the canvas. A disc wholly outside gives an empty range and writes nothing,
    // so callers may place stamps past the border.
    int x0 = std::max(0, int(cx - rad - 2)), x1 = std::min(W - 1, int(cx + rad + 2));
    int y0 = std::max(0, int(cy - rad - 2)), y1 = std::min(H - 1, int(cy + rad + 2));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double d = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy));
            double& v = f[std::size_t(y * W + x)];
            // Taking the maximum keeps the field within 0 to 1 and makes the result independent of
            // the order of the stamps.
            v = std::max(v, fm::clamp(rad - d + 0.5, 0.0, 1.0));
        }
}

void stampSegment(std::vector<double>& f, int W, int H, double ax, double ay, double bx, double by,
                  double r0, double r1) {
    // The box uses the larger radius because the stroke may widen either way.
    double rm = std::max(r0, r1);
    int x0 = std::max(0, int(std::min(ax, bx) - rm - 2)),
        x1 = std::min(W - 1, int(std::max(ax, bx) + rm + 2));
    int y0 = std::max(0, int(std::min(ay, by) - rm - 2)),
        y1 = std::min(H - 1, int(std::max(ay, by) + rm + 2));
    // The small term keeps the division below defined when both ends coincide, as for droplets
    // without stretch. t is then 0 and the stamp is a disc of radius r0.
    double vx = bx - ax, vy = by - ay, l2 = vx * vx + vy * vy + 1e-9;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            double px = x + 0.5 - ax, py = y + 0.5 - ay;
            // Position along the segment, held to its ends, which gives round caps; the radius is
            // mixed from r0 to r1 with the same t.
            double t = fm::clamp((px * vx + py * vy) / l2, 0.0, 1.0);
            double dx = px - t * vx, dy = py - t * vy;
            double d = std::sqrt(dx * dx + dy * dy);
            double& v = f[std::size_t(y * W + x)];
            v = std::max(v, fm::clamp(fm::mix(r0, r1, t) - d + 0.5, 0.0, 1.0));
        }
}

// Works in two passes: splashes, arms, droplets and drips are merged into one coverage field, then
// that field and an edge vignette are turned into colour and alpha per pixel.
Canvas bloodOverlay(Rng& r) {
    const int W = 512, H = 512;
    auto s = r.next();
    std::vector<double> splat(W * H, 0.0);
    // Splashes hug the edges of the screen, each a ragged blob with droplets thrown outward.
    for (int k = 0; k < 16; ++k) {
        // Sides go round as top, right, bottom, left, so 16 splashes put four on each.
        int side = k % 4;
        // Multiplying two draws favours small depths, so most splashes sit near the border; the
        // deepest lies 0.12 of the canvas, about 61 px, inside.
        double along = r.range(0.05, 0.95), depth = r.range(0.0, 0.12) * r.uniform();
        double cx = side == 0 ? along : side == 1 ? 1.0 - depth : side == 2 ? along : depth;
        double cy = side == 0 ? depth : side == 1 ? along : side == 2 ? 1.0 - depth : along;
        cx *= W;
        cy *= H;
        double R = r.range(18.0, 50.0);
        auto blob = [&](double bx, double by, double br, std::uint32_t seed) {
            // The box reaches two radii because the noise below can push the outline out to about
            // 1.58 radii.
            int x0 = std::max(0, int(bx - 2 * br)), x1 = std::min(W - 1, int(bx + 2 * br));
            int y0 = std::max(0, int(by - 2 * br)), y1 = std::min(H - 1, int(by + 2 * br));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    double dx = x + 0.5 - bx, dy = y + 0.5 - by;
                    double a = fm::atan2(dy, dx) / fm::kTwoPi;
                    // The angle is in turns and jumps from 0.5 to -0.5 on the left. Noise periods
                    // of 7 and 23 match the scale factors, so the outline closes there without a
                    // step; change a factor and its period together.
                    double edge = br * (1.0 + 0.4 * img::gradNoise(a * 7.0, 0.5, 7, 1, seed) +
                                        0.18 * img::gradNoise(a * 23.0, 0.5, 23, 1, seed + 1));
                    double d = std::sqrt(dx * dx + dy * dy);
                    double& v = splat[std::size_t(y * W + x)];
                    v = std::max(v, fm::clamp(edge - d + 0.5, 0.0, 1.0));
                }
        };
        blob(cx, cy, R, r.next());
        // The count is drawn once, in the initialiser, so the loop test does not draw again.
        for (int j = 0, n = 1 + r.below(3); j < n; ++j) {  // lobes make the outline irregular
            double ang = r.uniform(), off = R * r.range(0.5, 0.9);
            blob(cx + off * fm::cosTurns(ang), cy + off * fm::sinTurns(ang), R * r.range(0.35, 0.6),
                 r.next());
        }
        // Short tapering arms where the spray left the blob, and loose droplets beyond.
        for (int j = 0, n = 3 + r.below(5); j < n; ++j) {
            // Arms begin at 0.6 R, inside the blob, so they grow out of it, and taper to 35% of
            // their base. The bead at the tip is 55% of the base, so it stands out from the thin
            // end.
            double ang = r.uniform(), reach = R * r.range(1.2, 1.9), base = R * r.range(0.12, 0.22);
            stampSegment(splat, W, H, cx + 0.6 * R * fm::cosTurns(ang),
                         cy + 0.6 * R * fm::sinTurns(ang), cx + reach * fm::cosTurns(ang),
                         cy + reach * fm::sinTurns(ang), base, base * 0.35);
            stampDisc(splat, W, H, cx + reach * fm::cosTurns(ang), cy + reach * fm::sinTurns(ang),
                      base * 0.55);
        }
        for (int j = 0, n = 10 + r.below(14); j < n; ++j) {
            double ang = r.uniform(), dist = R * r.range(1.3, 2.8);
            // Droplets shrink with distance: the factor is 1.2 near 1.3 R, where the clamp holds
            // it, and about 0.64 at 2.8 R.
            double rad = r.range(1.0, 4.5) * fm::clamp(1.8 * R / dist, 0.4, 1.2);
            double ex = cx + dist * fm::cosTurns(ang), ey = cy + dist * fm::sinTurns(ang);
            // Fast droplets stretch along their flight.
            double stretch = r.chance(0.4) ? rad * r.range(1.0, 2.5) : 0.0;
            // The thin end points back towards the blob and the full radius sits in front, giving
            // a teardrop that flies outward.
            stampSegment(splat, W, H, ex - stretch * fm::cosTurns(ang),
                         ey - stretch * fm::sinTurns(ang), ex, ey, rad * 0.5, rad);
            stampDisc(splat, W, H, ex, ey, rad);
        }
    }
    // Drips running down from the top edge.
    for (int k = 0; k < 9; ++k) {
        double x = r.range(10.0, W - 10.0), len = r.range(30.0, 180.0) * r.range(0.5, 1.0),
               w = r.range(2.0, 6.5);
        double wander = r.range(-6.0, 6.0);
        // A drip narrows from 1.3 w to w on its way down, then ends in a heavier drop of 1.45 w.
        stampSegment(splat, W, H, x, 0.0, x + wander, len, w * 1.3, w);
        stampDisc(splat, W, H, x + wander, len, w * 1.45);
    }
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = (x + 0.5) / W * 2.0 - 1.0, v = (y + 0.5) / H * 2.0 - 1.0;
            // The cubic norm follows the square frame more closely than a circle would: it is 1 at
            // the middle of a side and about 1.26 in a corner.
            double e = fm::pow(fm::pow(std::fabs(u), 3.0) + fm::pow(std::fabs(v), 3.0), 1.0 / 3.0);
            double n = img::fbm((x + 0.5) / W, (y + 0.5) / H, 4, 4, s);
            double vig = fm::smoothstep(0.7, 1.12, e + 0.14 * n);
            double sp = splat[std::size_t(y * W + x)];
            // The stronger of vignette and splash wins instead of adding up. The last factor
            // clears the middle of the screen: nothing shows below e = 0.4, and at e = 0.5 a
            // splash keeps half its alpha.
            double a = std::max(0.82 * vig, 0.9 * sp) * fm::smoothstep(0.4, 0.6, e);
            // Thicker blood is darker. A full vignette alone gives 0.6, a full splash alone 0.3
            // where the noise is zero, and both together 0.9.
            double thick = fm::clamp(0.6 * vig + 0.5 * sp * (0.6 + 0.4 * n), 0.0, 1.0);
            Rgba c = img::lerp(img::rgb(0.5, 0.03, 0.03), img::rgb(0.17, 0.0, 0.01), thick);
            c = img::mul(c, 0.9 + 0.2 * img::fbm((x + 0.5) / W, (y + 0.5) / H, 32, 2, s + 9));
            // Alpha is set after the blending and scaling, so neither affects it.
            c.a = a;
            out.at(x, y) = c;
        }
    return out;
}

// The generator is unused but the parameter stays, since the recipe list takes functions of this
// shape.
Canvas vignette(Rng&) {
    const int W = 256, H = 256;
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double u = (x + 0.5) / W * 2.0 - 1.0, v = (y + 0.5) / H * 2.0 - 1.0;
            double d = std::sqrt(u * u + v * v);
            // The distance is 1 at the middle of a side and about 1.41 in a corner, so the upper
            // limit of 1.42 brings corners almost to full black. At the middle of a side the final
            // alpha is about 0.55.
            double a = fm::smoothstep(0.4, 1.42, d);
            out.at(x, y) = img::rgb(0, 0, 0, fm::pow(a, 1.3));
        }
    return out;
}

// ---- Vorrelle -------------------------------------------------------------------------

double noise2(double x, double y, std::uint32_t seed) {
    // The period is far larger than any coordinate used for the face, so the pattern does not
    // repeat; the face need not tile.
    return img::gradNoise(x, y, 1 << 20, 1 << 20, seed);
}

// Dividing by the sum of the weights, 1.75 for three octaves, keeps the result in the range of a
// single octave whatever oct is.
double fbm2(double x, double y, int oct, std::uint32_t seed) {
    double s = 0, a = 1, n = 0;
    for (int o = 0; o < oct; ++o) {
        // Octave seeds step by 17 while callers use offsets below that, so layers seeded from s +
        // 4 to s + 11 do not share a pattern.
        s += a * noise2(x * (1 << o), y * (1 << o), seed + std::uint32_t(o) * 17u);
        n += a;
        a *= 0.5;
    }
    return s / n;
}

// Coverage of an ellipse (possibly rotated) with a soft edge `soft` in face units.
double ellipseCov(double X, double Y, double cx, double cy, double rx, double ry, double rot,
                  double soft) {
    // rot is in turns. The point is turned into the ellipse's own axes and scaled so that the
    // outline has length 1.
    double c = fm::cosTurns(rot), sn = fm::sinTurns(rot);
    double dx = X - cx, dy = Y - cy;
    double lx = (dx * c + dy * sn) / rx, ly = (-dx * sn + dy * c) / ry;
    // Approximate signed distance, negative inside. It is exact for a circle; on a stretched
    // ellipse the edge comes out softer towards the long ends.
    double d = (std::sqrt(lx * lx + ly * ly) - 1.0) * std::min(rx, ry);
    // The limits run downwards, so coverage is 1 inside, 0.5 on the outline and 0 outside. This
    // and many calls below rely on fm::smoothstep accepting its edges in that order.
    return fm::smoothstep(soft, -soft, d);
}

// Paints each pixel from back to front: hair mass, neck, face with its features, front hair,
// grain. Later layers cover earlier ones, so moving a block changes what hides what.
Canvas vorrelleFace(Rng& r) {
    const int N = 256;
    const double zoom = 1.12;          // a close-up: the hair runs off the bottom of the frame
    // About 0.007. Crisp edges are given as multiples of px so they stay about a pixel soft if N
    // or zoom changes.
    const double px = 2.0 / N / zoom;  // one pixel in face units
    auto s = r.next();
    Canvas out(N, N);
    // Loose strands falling across the face: x at the top, sway, length.
    struct Strand {
        double x, sway, end, w;
    };
    // The fields are starting x, sway, the Y where the strand ends, and half-width. Y grows
    // downward, so an end of -0.2 stops on the forehead while 0.6 reaches the chin.
    std::vector<Strand> strands = {{-0.2, 0.05, 0.55, 0.010}, {-0.27, -0.04, 0.3, 0.008},
                                   {0.1, 0.06, 0.15, 0.007},  {0.24, -0.05, 0.6, 0.011},
                                   {0.3, 0.03, 0.45, 0.008},  {-0.06, -0.03, -0.2, 0.006}};
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // The visible range is about -0.89 to 0.89 in X and -0.83 to 0.95 in Y; the offset of
            // 0.06 moves the view down.
            double X = ((x + 0.5) / N * 2.0 - 1.0) / zoom,
                   Y = ((y + 0.5) / N * 2.0 - 1.0) / zoom + 0.06;
            double ax = std::fabs(X);
            // Strands run downward, parting in the middle and sweeping out.
            double sx = X * (1.0 - 0.35 * fm::clamp(Y + 0.8, 0.0, 1.0));
            // Noise stretched 38 to 2.5 turns into long thin streaks. The value is centred on 0.5
            // and is used for hair colour, ragged ends and curtain width, so these agree strand by
            // strand.
            double strand = 0.5 + 0.5 * fbm2(sx * 38.0, Y * 2.5, 3, s + 4);
            // Hair mass behind: a dome over the head, a curtain down past the shoulders whose
            // ends thin out strand by strand.
            double ang = fm::atan2(Y + 0.12, X) / fm::kTwoPi;
            // Periods equal to the angle factors let the flyaway outline close around the head.
            double fly = 0.018 * img::gradNoise(ang * 48.0, 0.5, 48, 1, s + 1) +
                         0.01 * img::gradNoise(ang * 130.0, 0.5, 130, 1, s + 2);
            double dome = ellipseCov(X, Y, 0.0, -0.12, 0.75 + fly, 0.78 + fly, 0.0, 1.5 * px);
            double curtainHalf = 0.73 + 0.12 * std::max(0.0, Y) +
                                 0.02 * noise2(Y * 10.0, 1.0, s + 3) + 0.01 * strand;
            double ends = 0.95 + 0.07 * noise2(X * 7.0, 3.0, s + 1) + 0.05 * (strand - 0.5);
            // The curtain starts abruptly at Y = -0.2, where the dome is almost equally wide and
            // hides the step.
            double curtain = fm::smoothstep(1.5 * px, -1.5 * px, ax - curtainHalf) *
                             fm::smoothstep(ends + 0.02, ends - 0.1, Y) * (Y > -0.2 ? 1.0 : 0.0);
            double hairA = std::max(dome, curtain);
            double sheen = fm::smoothstep(0.55, 0.9, strand) * fm::smoothstep(-0.9, -0.4, Y) *
                           (1.0 - fm::smoothstep(0.2, 0.8, Y));
            Rgba hair = img::rgb(0.025 + 0.05 * strand + 0.06 * sheen,
                                 0.025 + 0.05 * strand + 0.065 * sheen,
                                 0.03 + 0.06 * strand + 0.08 * sheen);
            Rgba col = hair;
            col.a = hairA;
            // Neck, deep in the hair's shadow.
            double neckHalf = 0.17 + 0.06 * fm::smoothstep(0.75, 1.0, Y);
            double neck = fm::smoothstep(px, -px, ax - neckHalf) * fm::smoothstep(0.45, 0.5, Y);
            if (neck > 0.0) {
                double k = 0.38 - 0.22 * fm::smoothstep(0.55, 1.0, Y) -
                           0.2 * fm::smoothstep(0.05, 0.17, ax);
                col = img::over(col, img::rgb(0.8 * k, 0.8 * k, 0.82 * k, neck));
            }
            // The face: an egg, narrower toward the chin.
            double cy = 0.0, ry = 0.66, rx = 0.41;
            // Scales X up instead of the radius down: at Y = 0.33 the factor is 1.105, at the chin
            // 1.42, so the outline pulls in faster the lower it gets.
            double narrow =
                Y > cy ? 1.0 + 0.42 * fm::pow((Y - cy) / ry, 2.0) : 1.0 + 0.06 * ((cy - Y) / ry);
            double fxv = X * narrow / rx, fyv = (Y - cy) / ry;
            // Signed distance to the outline, negative inside; inside then measures depth into the
            // face and drives the edge shading.
            double fd = (std::sqrt(fxv * fxv + fyv * fyv) - 1.0) * rx;
            double faceA = fm::smoothstep(px, -px, fd);
            if (faceA > 0.0) {
                double inside = -fd;
                double base = 0.87 + 0.05 * fbm2(X * 3.0, Y * 3.0, 3, s + 5) +
                              0.025 * fbm2(X * 40.0, Y * 40.0, 2, s + 6);
                // Skin is half as bright at the outline and reaches full brightness 0.2 inside it,
                // which rounds the flat shape. The factors that follow multiply onto this.
                double k = base * (0.5 + 0.5 * fm::smoothstep(0.0, 0.2, inside));
                k *= 1.0 + 0.07 * fm::exp(-(X * X + (Y + 0.15) * (Y + 0.15)) /
                                          0.06);  // light on brow and nose
                k *= 1.0 - 0.2 * std::max(ellipseCov(X, Y, -0.26, 0.24, 0.09, 0.14, 0.05, 0.1),
                                          ellipseCov(X, Y, 0.26, 0.24, 0.09, 0.14, -0.05,
                                                     0.1));  // hollow cheeks
                k *= 1.0 -
                     0.16 * ellipseCov(X, Y, 0.0, 0.72, 0.3, 0.2, 0.0, 0.12);  // under the chin
                Rgba skin = img::rgb(0.93 * k, 0.93 * k, 0.95 * k);
                // Bruise-grey rings round the eyes, and veins at the temples.
                double ring = std::max(ellipseCov(X, Y, -0.165, 0.0, 0.17, 0.14, 0.0, 0.09),
                                       ellipseCov(X, Y, 0.165, 0.0, 0.17, 0.14, 0.0, 0.09));
                skin = img::lerp(skin, img::rgb(0.42, 0.37, 0.46), 0.55 * ring);
                // Veins lie where the noise crosses zero: a value of 0.05 gives 0.95 and a strong
                // line, while anything past 0.1 gives none. The other two factors keep them to the
                // outer, upper face.
                double vein =
                    fm::smoothstep(0.9, 0.97, 1.0 - std::fabs(fbm2(X * 9.0, Y * 9.0, 3, s + 7))) *
                    fm::smoothstep(0.18, 0.34, ax) * (1.0 - fm::smoothstep(-0.05, 0.25, Y));
                skin = img::lerp(skin, img::rgb(0.45, 0.5, 0.62), 0.35 * vein);
                // Eye sockets: soft shadow, then a black hollow.
                for (int side = -1; side <= 1; side += 2) {
                    double ex = 0.165 * side, ey = -0.02;
                    double socket = ellipseCov(X, Y, ex, ey, 0.14, 0.095, 0.02 * side, 0.07);
                    skin = img::mul(skin, 1.0 - 0.72 * socket);
                    double hollow =
                        ellipseCov(X, Y, ex, ey + 0.005, 0.093, 0.06, 0.035 * side, 1.2 * px);
                    double depth = ellipseCov(X, Y, ex, ey + 0.01, 0.065, 0.04, 0.035 * side, 0.03);
                    Rgba voidCol =
                        img::lerp(img::rgb(0.06, 0.03, 0.035), img::rgb(0.0, 0.0, 0.0), depth);
                    skin = img::lerp(skin, voidCol, hollow);
                    // Black tears run from the lower lid.
                    double tx = ex + 0.02 * side + 0.012 * noise2(Y * 6.0, side, s + 8);
                    // Unequal lengths keep the two tears from looking mirrored.
                    double len = side < 0 ? 0.42 : 0.3;
                    double tt = fm::clamp((Y - (ey + 0.04)) / len, 0.0, 1.0);
                    // The track thins to 30% of its width by the end, and its strength fades to
                    // 40% as well.
                    double tw = 0.012 * (1.0 - 0.7 * tt);
                    double tear =
                        (Y > ey + 0.03 && Y < ey + 0.04 + len)
                            ? fm::smoothstep(tw + px, tw - px, std::fabs(X - tx)) * (1.0 - 0.6 * tt)
                            : 0.0;
                    skin = img::lerp(skin, img::rgb(0.05, 0.04, 0.05), 0.8 * tear);
                }
                // Nose: a shadow down one side, a shadow under the tip, two nostrils.
                double bridge = fm::smoothstep(0.06, 0.0, std::fabs(X + 0.045)) *
                                fm::smoothstep(0.0, 0.1, Y) * (1.0 - fm::smoothstep(0.2, 0.27, Y));
                skin = img::mul(skin, 1.0 - 0.12 * bridge);
                skin = img::mul(skin,
                                1.0 - 0.18 * ellipseCov(X, Y, 0.0, 0.285, 0.075, 0.025, 0.0, 0.03));
                for (int side = -1; side <= 1; side += 2)
                    skin = img::lerp(skin, img::rgb(0.2, 0.16, 0.17),
                                     0.8 * ellipseCov(X, Y, 0.036 * side, 0.262, 0.021, 0.011,
                                                      -0.04 * side, 1.2 * px));
                // Mouth: pale lips and a thin dark line turned down at the corners.
                double lips = ellipseCov(X, Y, 0.0, 0.43, 0.12, 0.045, 0.0, 0.03);
                skin = img::lerp(skin, img::rgb(0.66, 0.62, 0.68), 0.45 * lips);
                skin = img::mul(skin,
                                1.0 - 0.15 * ellipseCov(X, Y, 0.0, 0.475, 0.07, 0.02, 0.0, 0.02));
                // Runs from -1 to 1 between the corners, with the middle shifted slightly off
                // centre.
                double mx = (X - 0.005) / 0.115;
                if (std::fabs(mx) < 1.0) {
                    // Y points down, so the squared term lowers both corners; the linear term
                    // makes the right one hang a little more. The half-width below shrinks from
                    // 0.012 in the middle to 0.003 at the corners.
                    double my = 0.428 + 0.014 * mx * mx + 0.004 * mx;
                    double mw = 0.003 + 0.009 * (1.0 - mx * mx) * (1.0 - mx * mx);
                    double line = fm::smoothstep(mw + px, mw - px, std::fabs(Y - my));
                    skin = img::lerp(skin, img::rgb(0.08, 0.03, 0.04), line);
                }
                col = img::over(col, {skin.r, skin.g, skin.b, faceA});
            }
            // Hair over the face: the two curtains from the centre parting, and stray strands.
            double part = 0.02 + 0.33 * fm::smoothstep(-0.82, -0.28, Y) + 0.02 * std::max(0.0, Y);
            // Sampling different noise rows for left and right keeps the two edges from mirroring
            // each other.
            double edge = part + 0.025 * noise2(Y * 18.0, 7.0 * (X > 0 ? 1 : -1), s + 9);
            // Multiplying by hairA stops the front hair from spilling outside the hair mass.
            double front = fm::smoothstep(-1.5 * px, 1.5 * px, ax - edge) * hairA;
            for (const Strand& st : strands) {
                if (Y > st.end || Y < -0.7) continue;
                double sxp = st.x + st.sway * fm::sinTurns((Y + 0.7) * 0.6) +
                             0.01 * noise2(Y * 9.0, st.x * 10.0, s + 10);
                double fade = 1.0 - fm::smoothstep(st.end - 0.15, st.end, Y);
                // The maximum keeps strands that cross each other or the curtains from growing
                // denser than one layer.
                front = std::max(front,
                                 fade * fm::smoothstep(st.w + px, st.w - px, std::fabs(X - sxp)));
            }
            if (front > 0.0) col = img::over(col, {hair.r, hair.g, hair.b, front});
            // Grain over everything.
            double g = 1.0 + 0.04 * (img::hash01(std::uint32_t(x), std::uint32_t(y), s + 11) - 0.5);
            // Varies brightness by about 2% either way and leaves alpha alone, so outlines stay
            // clean.
            col.r *= g;
            col.g *= g;
            col.b *= g;
            out.at(x, y) = col;
        }
    return out;
}

// Shades one cloth colour with folds, then lays grime, stains, mud, blood and the hem over it in
// that order, so each covers those before it.
Canvas vorrelleBody(Rng& r) {
    const int W = 128, H = 256;
    auto s = r.next();
    Canvas out(W, H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // u stops just short of 1, and the folds use whole numbers of waves (5, 9 and 14)
            // across it, so the left and right edges can meet when the cloth wraps round.
            double u = x / double(W), v = y / double(H);
            // Folds hang from the waist and deepen toward the hem; fine gathers above.
            double warp = 0.06 * img::fbm(u, v, 2, 2, 3, s + 1);
            double skirt = fm::smoothstep(0.28, 0.34, v);
            double folds = 0.6 * fm::sinTurns(5.0 * (u + warp)) +
                           0.4 * fm::sinTurns(9.0 * (u + 1.3 * warp) + 0.3);
            double gathers = fm::sinTurns(14.0 * (u + 0.5 * warp));
            // Fold strength grows from about 0.13 under the waist to 0.24 at the hem, while the
            // bodice keeps a constant 0.06; skirt blends between the two around the waist.
            double depth = skirt * (0.08 + 0.16 * v) * folds + (1.0 - skirt) * 0.06 * gathers;
            Rgba col = img::rgb(0.8, 0.785, 0.73);
            col = img::mul(col, 1.0 + depth + 0.04 * img::fbm(u, v, 16, 32, 2, s + 2));
            // Waist seam and the shadowed neckline.
            col = img::mul(
                col, 1.0 - 0.35 * fm::smoothstep(0.012, 0.0, std::fabs(v - 0.3 - 0.004 * gathers)));
            // The top edge is darkened to 55% and recovers by v = 0.05.
            col = img::mul(col, 0.55 + 0.45 * fm::smoothstep(0.0, 0.05, v));
            // Dirt climbs from the hem; old stains, some of them rust-brown, a few darker red.
            double grime = fm::smoothstep(0.55, 1.0, v + 0.15 * img::fbm(u, v, 4, 4, 3, s + 3));
            col = img::lerp(col, img::rgb(0.38, 0.34, 0.28), 0.55 * grime);
            double stain = fm::smoothstep(0.15, 0.4, img::fbm(u, v, 3, 6, 4, s + 4));
            col = img::lerp(col, img::rgb(0.55, 0.45, 0.32), 0.45 * stain);
            // Noise picks the patches and the second factor limits them by height, leaving the
            // upper 40% without mud.
            double mud = fm::smoothstep(0.2, 0.45, img::fbm(u, v, 6, 10, 3, s + 8)) *
                         fm::smoothstep(0.4, 0.9, v);
            col = img::lerp(col, img::rgb(0.3, 0.25, 0.2), 0.5 * mud);
            double blood = fm::smoothstep(0.35, 0.5, img::fbm(u, v, 4, 8, 4, s + 5)) *
                           fm::smoothstep(0.15, 0.45, v);
            col = img::lerp(col, img::rgb(0.33, 0.08, 0.06), 0.75 * blood);
            // Torn hem: a ragged dark edge.
            double tear = 0.935 + 0.025 * img::fbm(u, 0.5, 4, 1, 3, s + 6) +
                          0.015 * img::fbm(u, 0.5, 32, 1, 2, s + 9);
            // The noise behind tear ignores v, so each column has one edge height, around 0.935.
            // Everything below it is painted dark, not cut away.
            col = img::lerp(col, img::rgb(0.15, 0.13, 0.11),
                            fm::smoothstep(tear - 0.005, tear + 0.005, v));
            double weave = 0.97 + 0.06 * img::hash01(std::uint32_t(x), std::uint32_t(y), s + 7);
            col = img::mul(col, weave);
            // Set last so the blends above cannot leave the cloth partly transparent.
            col.a = 1.0;
            out.at(x, y) = col;
        }
    return out;
}

}  // namespace

void addFigures(std::vector<TextureRecipe>& out) {
    // Stops at 8 because glyph() has no strokes for 9. The lambda copies d, since it is called
    // after the loop variable is gone.
    for (int d = 0; d <= 8; ++d)
        out.push_back({"digit_" + std::to_string(d), [d](Rng& r) { return digit(d, r); }, 4});
    out.push_back({"blood_overlay", bloodOverlay, 4});
    out.push_back({"vorrelle_face", vorrelleFace, 4});
    out.push_back({"vorrelle_body", vorrelleBody, 3});
    out.push_back({"vignette", vignette, 4});
}

}  // namespace assetgen::recipes
