/*
 * Produces repeatable random numbers from one static generator. The floats, integers and vectors
 * are all derived from next, so an extra draw in one place changes what later callers get. Without
 * a call to seed it starts from a fixed value, so such a run repeats as well.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
// xoshiro128** seeded through splitmix64.
struct Generator {
    std::uint32_t s[4];
    static std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    void seed(std::uint64_t v) {
        for (auto& w : s) {
            v += 0x9e3779b97f4a7c15ull;
            std::uint64_t z = v;
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
            w = static_cast<std::uint32_t>(z ^ (z >> 31));
        }
    }
    std::uint32_t next() {
        const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
        // Taken before s[1] changes below; the order of these updates defines the sequence.
        const std::uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
};
Generator& gen() {
    static Generator g = [] {
        Generator x{};
        x.seed(0x5eed);
        return x;
    }();
    return g;
}
}  // namespace

void Random::seed(std::uint64_t s) { gen().seed(s); }
std::uint32_t Random::nextU32() { return gen().next(); }

float Random::value() { return static_cast<float>(static_cast<double>(gen().next()) / 4294967295.0); }

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened to 64 bits because hi - lo can overflow int. The draw is then scaled: for range(0,
    // 10) a draw of 0x80000000 gives 5.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<std::int64_t>((static_cast<std::uint64_t>(gen().next()) * span) >> 32));
}

Vec3 Random::onUnitSphere() {
    for (;;) {
        const Vec3 v(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        const float l2 = sqrMagnitude(v);
        // Points outside the ball are dropped because keeping the cube's corners would favour the
        // diagonals; the lower bound avoids dividing by almost zero.
        if (l2 > 1e-6f && l2 <= 1.0f) return v / std::sqrt(l2);
    }
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        const Vec3 v(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (sqrMagnitude(v) <= 1.0f) return v;
    }
}

}  // namespace engine
