// Float canvases, tileable noise and anti-aliased shapes for the texture recipes.
#pragma once

#include <cstdint>
#include <vector>

#include "assetgen/assetgen.h"
#include "fmath.h"

namespace assetgen::img {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

inline Rgba rgb(double r, double g, double b, double a = 1.0) {
    return {r, g, b, a};
}
inline Rgba lerp(const Rgba& x, const Rgba& y, double t) {
    return {fm::mix(x.r, y.r, t), fm::mix(x.g, y.g, t), fm::mix(x.b, y.b, t), fm::mix(x.a, y.a, t)};
}
inline Rgba mul(const Rgba& c, double k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
// Straight-alpha "over".
Rgba over(const Rgba& dst, const Rgba& src);

class Canvas {
  public:
    Canvas(int w, int h, Rgba fill = {});
    int width() const { return w_; }
    int height() const { return h_; }
    Rgba& at(int x, int y) { return px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]; }
    const Rgba& at(int x, int y) const {
        return px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)];
    }
    Rgba& wrapped(int x, int y) { return at(((x % w_) + w_) % w_, ((y % h_) + h_) % h_); }
    // Composites `c` with extra coverage into pixel (x, y), wrapping around the edges.
    void blendWrapped(int x, int y, const Rgba& c, double coverage);
    void blend(int x, int y, const Rgba& c, double coverage);

  private:
    int w_, h_;
    std::vector<Rgba> px_;
};

Image toImage(const Canvas& c, int channels);

// Tile-periodic gradient noise; x, y in lattice cells, period in cells. Roughly [-1, 1].
double gradNoise(double x, double y, int periodX, int periodY, std::uint32_t seed);
// Fractal sum over the unit tile (u, v in [0,1)), periodic; fx, fy base cells per tile.
double fbm(double u, double v, int fx, int fy, int octaves, std::uint32_t seed, double gain = 0.5);
inline double fbm(double u, double v, int f, int octaves, std::uint32_t seed) {
    return fbm(u, v, f, f, octaves, seed);
}
// 1 along thin ridges, for cracks and veins.
double ridged(double u, double v, int f, int octaves, std::uint32_t seed);

struct Cell {
    double f1, f2;     // distance to nearest and second-nearest feature (in cells)
    std::uint32_t id;  // nearest feature's id
};
Cell worley(double u, double v, int f, std::uint32_t seed);

double hash01(std::uint32_t x, std::uint32_t y, std::uint32_t seed);

// Lambert shading of a height field lit from the upper left; 1 on flat ground.
std::vector<double> shade(const std::vector<double>& height, int w, int h, double strength);

double segmentDistance(double px, double py, double ax, double ay, double bx, double by);

// Signed distance to a rounded box centred on the origin (negative inside).
double roundedBox(double px, double py, double halfW, double halfH, double radius);

}  // namespace assetgen::img
