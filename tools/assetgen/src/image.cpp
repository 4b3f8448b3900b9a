/*
 * Provides the pixel and pattern maths for textures that tile. The noise functions take tile
 * coordinates, scale them to a lattice and wrap lattice indices before hashing, so opposite edges
 * match. fbm and ridged stack octaves of gradNoise, worley scatters one point per cell, and shade
 * turns a height field into brightness. Shapes are given as distances, whose values can serve as
 * coverage for Canvas blending, and toImage finally quantises the float canvas to bytes.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

#include "rng.h"

namespace assetgen::img {

Rgba over(const Rgba& dst, const Rgba& src) {
    double a = src.a + dst.a * (1.0 - src.a);
    // Nothing visible remains, so the old colour is kept and the division by a is avoided.
    if (a <= 0.0) return {dst.r, dst.g, dst.b, 0.0};
    // Colours are weighted by alpha and divided by the result's alpha, since they are stored
    // unmultiplied. White at 0.5 over black at 0.5 gives alpha 0.75 and a grey of 0.667.
    auto ch = [&](double s, double d) { return (s * src.a + d * dst.a * (1.0 - src.a)) / a; };
    return {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), a};
}

Canvas::Canvas(int w, int h, Rgba fill)
    : w_(w), h_(h), px_(std::size_t(w) * std::size_t(h), fill) {}

void Canvas::blendWrapped(int x, int y, const Rgba& c, double coverage) {
    Rgba& p = wrapped(x, y);
    p = over(p, {c.r, c.g, c.b, c.a * coverage});
}

void Canvas::blend(int x, int y, const Rgba& c, double coverage) {
    // at() does no bounds check, so this test is what keeps writes inside the canvas.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    Rgba& p = at(x, y);
    p = over(p, {c.r, c.g, c.b, c.a * coverage});
}

Image toImage(const Canvas& c, int channels) {
    Image im;
    im.width = c.width();
    im.height = c.height();
    im.channels = channels;
    im.pixels.reserve(std::size_t(im.width) * std::size_t(im.height) * std::size_t(channels));
    auto q = [](double v) {
        // Rounds to the nearest byte after clamping: 0.5 becomes 128, and values above 1 become
        // 255.
        return std::uint8_t(std::floor(fm::clamp(v, 0.0, 1.0) * 255.0 + 0.5));
    };
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const Rgba& p = c.at(x, y);
            im.pixels.push_back(q(p.r));
            im.pixels.push_back(q(p.g));
            im.pixels.push_back(q(p.b));
            // Any channel count other than 4 writes three bytes per pixel, so callers should pass
            // 3 or 4.
            if (channels == 4) im.pixels.push_back(q(p.a));
        }
    return im;
}

double hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    return double(hash32(x * 0x9E3779B1u ^ hash32(y + 0x7F4A7C15u * seed) ^ seed)) / 4294967296.0;
}

namespace {
struct Grad {
    double x[16], y[16];
    Grad() {
        for (int i = 0; i < 16; ++i) {
            // The half step keeps gradients off the axes: the first points at 11.25 degrees and
            // the rest follow every 22.5.
            x[i] = fm::cosTurns((i + 0.5) / 16.0);
            y[i] = fm::sinTurns((i + 0.5) / 16.0);
        }
    }
};
const Grad& grads() {
    static const Grad g;
    return g;
}
int wrapi(long long v, int p) {
    // C++ remainders keep the sign of the dividend, so p is added back: -1 with p = 4 gives 3. p
    // must be positive.
    return int(((v % p) + p) % p);
}
}  // namespace

double gradNoise(double x, double y, int periodX, int periodY, std::uint32_t seed) {
    const Grad& g = grads();
    double fx = std::floor(x), fy = std::floor(y);
    double tx = x - fx, ty = y - fy;
    long long ix = (long long)fx, iy = (long long)fy;
    auto corner = [&](int dx, int dy) {
        // Only the hashed index is wrapped; the offset to the corner uses the unwrapped position,
        // so the pattern repeats without a seam.
        int cx = wrapi(ix + dx, periodX), cy = wrapi(iy + dy, periodY);
        std::uint32_t h = hash32(std::uint32_t(cx) * 0x8da6b343u ^ std::uint32_t(cy) * 0xd8163841u ^
                                 seed * 0xcb1ab31fu) &
                          15u;
        return g.x[h] * (tx - dx) + g.y[h] * (ty - dy);
    };
    // Quintic fade with zero first and second derivatives at 0 and 1, which hides the lattice
    // lines in shaded results.
    auto fade = [](double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); };
    double u = fade(tx), v = fade(ty);
    double a = fm::mix(corner(0, 0), corner(1, 0), u);
    double b = fm::mix(corner(0, 1), corner(1, 1), u);
    return 1.4 * fm::mix(a, b, v);
}

double fbm(double u, double v, int fx, int fy, int octaves, std::uint32_t seed, double gain) {
    double sum = 0.0, amp = 1.0, norm = 0.0;
    for (int o = 0; o < octaves; ++o) {
        // Cells double per octave and the period doubles with them, so every octave still fits the
        // tile: fx = 4 gives 4, 8, 16.
        int px = fx << o, py = fy << o;
        sum += amp * gradNoise(u * px, v * py, px, py, seed + 101u * std::uint32_t(o));
        norm += amp;
        amp *= gain;
    }
    // Dividing by the summed weights keeps the range independent of the octave count, which must
    // be at least 1.
    return sum / norm;
}

double ridged(double u, double v, int f, int octaves, std::uint32_t seed) {
    double sum = 0.0, amp = 1.0, norm = 0.0;
    for (int o = 0; o < octaves; ++o) {
        int p = f << o;
        // Noise crossing zero becomes a crest of value 1, and squaring narrows it.
        double n = 1.0 - std::fabs(gradNoise(u * p, v * p, p, p, seed + 131u * std::uint32_t(o)));
        sum += amp * n * n;
        norm += amp;
        amp *= 0.5;
    }
    return sum / norm;
}

Cell worley(double u, double v, int f, std::uint32_t seed) {
    double x = u * f, y = v * f;
    long long ix = (long long)std::floor(x), iy = (long long)std::floor(y);
    Cell c{1e9, 1e9, 0};
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            long long cx = ix + dx, cy = iy + dy;
            // The hash uses the wrapped cell while the point keeps its unwrapped position, so
            // distances stay right across the tile edge.
            auto wx = std::uint32_t(wrapi(cx, f)), wy = std::uint32_t(wrapi(cy, f));
            double px = double(cx) + hash01(wx, wy, seed),
                   py = double(cy) + hash01(wx, wy, seed + 7u);
            double d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < c.f1) {
                // The old nearest moves to second place before it is overwritten; swapping these
                // lines would make f1 and f2 equal.
                c.f2 = c.f1;
                c.f1 = d;
                c.id = hash32(wx * 73856093u ^ wy * 19349663u ^ seed);
            } else if (d < c.f2) {
                c.f2 = d;
            }
        }
    return c;
}

std::vector<double> shade(const std::vector<double>& height, int w, int h, double strength) {
    std::vector<double> out(height.size());
    const double lx = -0.55, ly = -0.55, lz = 0.63;  // normalised light from the upper left
    auto H = [&](int x, int y) {
        // Neighbours wrap around the edges, so the shading of a tileable height field tiles too.
        return height[std::size_t(((y % h) + h) % h) * std::size_t(w) +
                      std::size_t(((x % w) + w) % w)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (H(x + 1, y) - H(x - 1, y)) * strength;
            double dy = (H(x, y + 1) - H(x, y - 1)) * strength;
            double nx = -dx, ny = -dy, nz = 1.0;
            double len = std::sqrt(nx * nx + ny * ny + nz * nz);
            double lambert = (nx * lx + ny * ly + nz * lz) / len;
            // Dividing by lz makes flat ground 1. Slopes facing the light go up to about 1.59 and
            // steep ones facing away can be negative; nothing is clamped here.
            out[std::size_t(y) * std::size_t(w) + std::size_t(x)] = lambert / lz;
        }
    return out;
}

double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    double vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
    double l2 = vx * vx + vy * vy;
    // t is the nearest point's place along the segment, held to its ends; a segment of zero length
    // is treated as a point.
    double t = l2 > 0.0 ? fm::clamp((wx * vx + wy * vy) / l2, 0.0, 1.0) : 0.0;
    double dx = wx - t * vx, dy = wy - t * vy;
    return std::sqrt(dx * dx + dy * dy);
}

double roundedBox(double px, double py, double halfW, double halfH, double radius) {
    // Measures against a box shrunk by the radius and then grows it back, which rounds the
    // corners. With half sizes 10 and 5 and radius 2, the point (12, 0) gives 4 - 2 = 2 and the
    // centre gives -3 - 2 = -5.
    double qx = std::fabs(px) - (halfW - radius), qy = std::fabs(py) - (halfH - radius);
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - radius;
}

}  // namespace assetgen::img
